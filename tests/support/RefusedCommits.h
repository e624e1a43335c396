#pragma once

// Makes the database refuse, at COMMIT, every transaction of the connection
// under test that wrote `table`, as it happens at a site, until this object goes:
//  - SQLite: another station holds a read transaction on the file, so a
//    COMMIT cannot take the file and fails once the connection's lock wait
//    (shortened here to a moment) has passed, with the transaction still open;
//  - PostgreSQL: a deferred constraint on `table` fails when the transaction
//    commits (a single statement outside a transaction fails by itself).

#include "tests/support/TestDatabase.h"

#include <QString>

namespace testsupport {

class RefusedCommits {
public:
    RefusedCommits(TestDatabase &database, const QString &table);
    ~RefusedCommits();
    RefusedCommits(const RefusedCommits &) = delete;
    RefusedCommits &operator=(const RefusedCommits &) = delete;

private:
    TestDatabase &m_database;
    QString m_table;
    QString m_readerName;   // SQLite: the reading station
};

}   // namespace testsupport
