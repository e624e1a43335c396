#pragma once

#include <QSqlDatabase>

struct sqlite3;

namespace db {

// The SQLite connection under an open QSQLITE database; null for any other.
sqlite3 *sqliteHandle(const QSqlDatabase &database);

// SQLite's own UPPER folds ASCII letters only; this replaces it on one open
// connection with Unicode upper-casing, so that "ação" compares as "AÇÃO".
void registerUnicodeUpper(const QSqlDatabase &database);

}   // namespace db
