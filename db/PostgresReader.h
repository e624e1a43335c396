#pragma once

#include <QByteArray>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <vector>

struct pg_conn;
struct pg_result;

namespace db {

class RowStore;

// The libpq session under an open QPSQL database; null for any other.
pg_conn *postgresHandle(const QSqlDatabase &database);

// Runs a query's statement straight through libpq into a RowStore, on the
// session Qt's driver opened (so a transaction begun through QSqlDatabase
// covers these reads too). Qt's driver makes a QVariant of every value and
// sends a prepared statement's values as an EXECUTE text; here each statement
// text is prepared once per session under a name of our own and every read
// is one PQexecPrepared round trip, its values sent apart from the text. The
// values come back typed exactly as Qt's driver types them. The server drops
// the prepared statements when the session ends, so forgetting them then is
// enough.
class PostgresReader {
public:
    explicit PostgresReader(pg_conn *handle);
    PostgresReader(const PostgresReader &) = delete;
    PostgresReader &operator=(const PostgresReader &) = delete;

    // Loads every row of `statement` with `values` bound to its `?` marks
    // into `rows`, the result's column names into `columnNames` and, for
    // each, whether it holds moments. False, with `error` set as Qt's driver
    // sets it (the SQLSTATE as native code), when the server refused it.
    bool fetch(const QString &statement, const QVariantList &values, RowStore &rows, QStringList &columnNames,
               std::vector<bool> &moments, QSqlError &error);

private:
    struct Prepared {
        QByteArray name;   // empty when the server refused the statement
        int marks = 0;
    };
    Prepared prepared(const QString &statement, QSqlError &error);
    void deallocate(const QList<QByteArray> &names);
    QSqlError failure(pg_result *result, const char *what) const;
    static void read(pg_result *result, RowStore &rows, QStringList &columnNames, std::vector<bool> &moments);

    static constexpr int kMaxStatements = 64;
    pg_conn *m_handle;
    QHash<QString, Prepared> m_statements;
    int m_made = 0;
};

}   // namespace db
