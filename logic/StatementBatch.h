#pragma once

#include <QStringList>

namespace db {
class Connection;
}

namespace sqllines {

// Runs statements whose values are in their text (removal cascades: the
// dependent rows first, the owner last) in one transaction: either all of them
// take effect or, when one fails, none does and the error (db::DbError)
// reaches the caller.
void runInOneTransaction(db::Connection &connection, const QStringList &statements);

}   // namespace sqllines
