#pragma once

#include <QStringList>

namespace db {
class Connection;
}

namespace works {

// The statements that remove one work: its answers first, the work last. Its
// photographs stay.
QStringList workRemovalStatements(qint64 idRegObr);

// Runs them in one transaction: either both take effect or, when one fails,
// neither does and the error (db::DbError) reaches the caller. An answer the
// field client writes meanwhile goes with the rest.
void removeWork(db::Connection &connection, qint64 idRegObr);

}   // namespace works
