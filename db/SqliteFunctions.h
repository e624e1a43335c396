#pragma once

#include <QSqlDatabase>

namespace db {

// SQLite's own UPPER folds ASCII letters only; this replaces it on one open
// connection with Unicode upper-casing, so that "ação" compares as "AÇÃO".
void registerUnicodeUpper(const QSqlDatabase &database);

}   // namespace db
