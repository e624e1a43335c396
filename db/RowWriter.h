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
    // Outside the caller's transaction each write runs in one of its own,
    // whose COMMIT is checked (see db::committed).
    void update(const QStringList &columns, QVariantList values, const QVariant &key);
    void remove(const QVariant &key);

private:
    QString requireKey() const;
    // Runs an UPDATE or DELETE of the row with the key; RecordGone when none had it.
    void writeOneRow(const QString &statement, const QVariantList &values, const QStringList &names);
    // The first value of a result read to its end.
    QVariant firstValue(QSqlQuery query);

    Connection &m_connection;
    QString m_table;
    QString m_key;   // the key column, empty when unknown
};

}   // namespace db
