#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

class QSqlQuery;

namespace db {

class Connection;
struct TableDef;

// Writes single rows of one table, as a query posts or deletes its current
// row: only the named columns, the row found by the table's key.
class RowWriter {
public:
    // `def` may be null for a table the schema does not describe: rows can
    // then be inserted (without reading a key back) but not found again.
    RowWriter(Connection &connection, const QString &table, const TableDef *def);

    // Inserts a row; returns its new key, or a null value for a table without one.
    QVariant insert(const QStringList &columns, const QVariantList &values);
    // Both throw RecordGone "O registo já não existe..." when no row has the
    // key any more (another station removed it): nothing was written.
    void update(const QStringList &columns, QVariantList values, const QVariant &key);
    void remove(const QVariant &key);

private:
    QString requireKey() const;
    void requireRowTouched(const QSqlQuery &query) const;

    Connection &m_connection;
    QString m_table;
    QString m_key;   // the key column, empty when unknown
};

}   // namespace db
