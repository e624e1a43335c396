#pragma once

// Another session that writes while the connection under test is at work, as
// the field client records an answer while a desk removes its equipment, in
// an order that does not depend on timing (PostgreSQL):
//
//   testsupport::WriterDuringWork writer(database, "INSERT INTO Historial ...");
//   writer.during([&] { equipment::removeEquipment(connection, id); });
//
// The writer, on a thread of its own, opens a transaction and runs its
// statement before the work starts; it commits once the work's session waits
// for a lock the writer holds (the work is held up until then), or once the
// work has ended without waiting.

#include "tests/support/TestDatabase.h"

#include <QString>
#include <functional>

namespace testsupport {

class WriterDuringWork {
public:
    WriterDuringWork(TestDatabase &database, QString statement);

    // Runs `work` on the connection under test while the writer's transaction
    // is open; returns once both have ended.
    void during(const std::function<void()> &work);

private:
    TestDatabase &m_database;
    QString m_statement;
};

}   // namespace testsupport
