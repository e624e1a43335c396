#pragma once

#include <QStringList>

namespace db {
class Connection;
}

namespace removal {

// Runs the statements of a removal cascade (the dependent rows first, the
// removed record last) in one transaction: either all of them take effect or,
// when one fails, none does and the error (db::DbError) reaches the caller.
void runInOneTransaction(db::Connection &connection, const QStringList &statements);

}   // namespace removal
