#pragma once

#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <initializer_list>

namespace db {
class Connection;
}

// Inserts many rows into one table through one prepared statement of several
// rows, reused. Values are always bound, never written into the text; moments
// and nulls are bound the way the connection's database needs them. Keys are
// left to the database. Used to seed a new database and to build test fixtures.
class BulkInsert {
public:
    BulkInsert(db::Connection &connection, const QString &table, const QStringList &columns);
    ~BulkInsert();   // flushes; call flush() yourself to see errors as exceptions

    // One row, its values in the order of the columns.
    void add(std::initializer_list<QVariant> values);
    // Sends the rows still buffered. Throws DbError.
    void flush();

private:
    QString statement(int rows) const;
    QVariant bindable(const QVariant &value) const;
    void execute(QSqlQuery &query);

    db::Connection &m_connection;
    QString m_table;
    QStringList m_columns;
    int m_rowsPerStatement;
    QSqlQuery m_full;   // prepared for m_rowsPerStatement rows on first use
    bool m_fullPrepared = false;
    QVariantList m_buffer;
};
