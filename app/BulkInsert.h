#pragma once

#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace db { class Connection; }

// Inserts many rows into one table through prepared statements, several rows
// per statement. Values are always bound, never written into the text; moments
// (QDateTime values) are bound in the connection's own date-time form. Keys are
// left to the database. Used to seed a new database and to build test fixtures.
class BulkInsert {
public:
    BulkInsert(db::Connection &connection, const QString &table, const QStringList &columns);
    ~BulkInsert();   // flushes; call flush() yourself to see errors as exceptions

    // One row, its values in the order of the columns.
    void add(std::initializer_list<QVariant> values);
    void add(const std::vector<QVariant> &values);
    // Sends the rows still buffered. Throws DbError.
    void flush();

    qint64 rowsWritten() const { return m_written; }

private:
    QString statement(int rows) const;
    void execute(QSqlQuery &query, int rows);

    db::Connection &m_connection;
    QString m_table;
    QStringList m_columns;
    int m_rowsPerStatement;
    QSqlQuery m_full;              // prepared for m_rowsPerStatement rows
    bool m_fullPrepared = false;
    std::vector<QVariant> m_buffer;
    qint64 m_written = 0;
};
