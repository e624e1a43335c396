#pragma once

#include <QHash>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QVariantList>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

class RowStore;

// Runs a query's statement straight through SQLite's own interface into a
// RowStore. Qt's driver makes a QVariant and a QString of every value it
// reads, which cost a list of 100k rows most of its time and memory; here a
// text goes from SQLite's buffer into the store as the UTF-8 it is. Each
// statement is prepared once per text and reset after every use, so that it
// holds no lock between uses; all are finalized before the connection closes.
class SqliteReader {
public:
    explicit SqliteReader(sqlite3 *handle);
    ~SqliteReader();
    SqliteReader(const SqliteReader &) = delete;
    SqliteReader &operator=(const SqliteReader &) = delete;

    // Loads every row of `statement` with `values` bound to its `?` marks
    // (already in the form SQLite stores) into `rows`, and the result's column
    // names into `columnNames`. False, with `error` set, when SQLite refused it.
    bool fetch(const QString &statement, const QVariantList &values, RowStore &rows, QStringList &columnNames,
               QSqlError &error);

private:
    sqlite3_stmt *prepared(const QString &statement, QSqlError &error);
    bool bind(sqlite3_stmt *statement, const QVariantList &values);
    QSqlError lastError() const;

    static constexpr int kMaxStatements = 64;
    sqlite3 *m_handle;
    QHash<QString, sqlite3_stmt *> m_statements;
};

}   // namespace db
