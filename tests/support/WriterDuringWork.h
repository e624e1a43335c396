#pragma once

// Another session that writes while the connection under test is at work, as
// the field client records an answer while a desk removes its equipment, in
// an order that does not depend on timing (PostgreSQL):
//
//   testsupport::WriterDuringWork writer(database, "INSERT INTO Historial ...");
//   writer.during([&] { equipment::removeEquipment(connection, id); });
//
// The writer, on a thread of its own, opens a transaction and runs its
// statement before the work starts; once the work's session waits for a lock
// (the writer's: the work is held up until then), or once the work has ended
// without waiting, it runs its further statements, as the field client goes on
// with a photograph after an answer, and commits.

#include "tests/support/TestDatabase.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <thread>

namespace testsupport {

class WriterDuringWork {
public:
    WriterDuringWork(TestDatabase &database, QString statement, QStringList further = {});

    // Runs `work` on the connection under test while the writer's transaction
    // is open; returns once both have ended.
    void during(const std::function<void()> &work);

private:
    TestDatabase &m_database;
    QString m_statement;
    QStringList m_further;
};

// Another desk at work at the same time: the program's own work on a
// connection of its own, on a thread of its own (a Qt connection serves only
// the thread that made it). PostgreSQL.
class OtherDesk {
public:
    explicit OtherDesk(TestDatabase &database);
    ~OtherDesk();
    OtherDesk(const OtherDesk &) = delete;
    OtherDesk &operator=(const OtherDesk &) = delete;

    // Starts `work` and returns once its session waits for a lock that
    // another session holds (or once it has ended).
    void startAndWaitUntilHeld(std::function<void(db::Connection &)> work);
    // Waits for the work to end: what it failed with, empty when it succeeded.
    QString finish();

private:
    TestDatabase &m_database;
    std::thread m_thread;
    std::atomic<bool> m_ended = false;
    QString m_failure;
};

}   // namespace testsupport
