#pragma once

// Faults a test injects into a real database: another station's session
// holding a lock, a full disk, a statement that fails inside the database.

#include "db/Connection.h"
#include "tests/support/OtherStation.h"
#include "tests/support/TestDatabase.h"

#include <QString>
#include <memory>

// Makes the connection give up on another station's lock at once instead of
// waiting (SQLite reconnects with no lock wait; PostgreSQL sets lock_timeout).
void stopWaitingForLocks(testsupport::TestDatabase &database);

// A small tmpfs mounted for the test (root only); mounted() is false where the
// machine does not allow it, and callers then inject the fault another way.
class SmallDisk {
public:
    SmallDisk();
    ~SmallDisk();
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool mounted() const { return m_mounted; }
    QString path() const { return m_path; }
    // Lets the PostgreSQL server's own user write here (for a tablespace).
    void giveToPostgres();
    // Takes every byte left with a filler file; free() gives them back.
    void fill();
    void free();

private:
    QString m_path;
    bool m_mounted = false;
};

// A trigger on `table` that refuses every insert and update, as a statement
// failing inside the database does.
void addFailingTrigger(testsupport::TestDatabase &database, const QString &table);
void dropFailingTrigger(testsupport::TestDatabase &database, const QString &table);
