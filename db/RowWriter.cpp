/*
 * Writes single rows of one table through a Connection. insert either runs one dialect statement
 * that returns the new key or runs a plain INSERT and then the dialect's last-key query. update
 * and remove build a statement keyed on the key column and pass it to writeOneRow. Every write
 * goes through committed(), so outside an open transaction it gets its own checked commit. The key
 * column comes from the TableDef once, at construction; when it is empty, insert still works but
 * update and remove throw DbError.
 */
#include "db/RowWriter.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Script.h"
#include "db/SqlText.h"

#include <QCoreApplication>
#include <QSqlQuery>

namespace db {

RowWriter::RowWriter(Connection &connection, const QString &table, const TableDef *def)
    : m_connection(connection), m_table(table), m_key(def ? def->keyColumn() : QString())
{}

QVariant RowWriter::insert(const QStringList &columns, const QVariantList &values)
{
    const Dialect &dialect = m_connection.dialect();
    // A returning statement is asked for only when a key is known; an empty answer from the
    // dialect sends insert down the two-step path below.
    const QString returning = m_key.isEmpty() ? QString() : dialect.insertReturningKey(m_table, columns, m_key);
    QVariant key;
    committed(m_connection, [&] {
        if (!returning.isEmpty()) {
            key = firstValue(m_connection.run(returning, values, columns));
            return;
        }
        m_connection.run(sqltext::insertStatement(m_table, columns), values, columns);
        // The last-key query runs in the same committed block as the INSERT, so it reads the key
        // inside that same transaction.
        if (!m_key.isEmpty())
            key = firstValue(m_connection.run(dialect.lastInsertKeyQuery(m_table)));
    });
    return key;
}

void RowWriter::update(const QStringList &columns, QVariantList values, const QVariant &key)
{
    // With no columns nothing runs, so a row that has vanished goes unnoticed here instead of
    // raising RecordGone.
    if (columns.isEmpty())
        return;
    QStringList assignments;
    for (const QString &name : columns)
        assignments << name + QStringLiteral(" = ?");
    // The key value goes last, matching the final "?" of the WHERE clause, just as m_key is
    // appended last to the names.
    values << key;
    writeOneRow(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                    .arg(m_table, assignments.join(QStringLiteral(", ")), requireKey()),
                values, QStringList(columns) << m_key);
}

void RowWriter::remove(const QVariant &key)
{
    writeOneRow(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(m_table, requireKey()), {key}, {m_key});
}

void RowWriter::writeOneRow(const QString &statement, const QVariantList &values, const QStringList &names)
{
    committed(m_connection, [&] {
        // Zero rows affected means no row had the key; throwing inside committed() leaves its own
        // Transaction uncommitted, so that transaction's destructor rolls it back.
        if (m_connection.run(statement, values, names).numRowsAffected() == 0)
            throw RecordGone(QCoreApplication::translate("db::RowWriter", "O registo já não existe..."));
    });
}

QVariant RowWriter::firstValue(QSqlQuery query)
{
    // A result without a row gives a null QVariant.
    const QVariant value = query.next() ? query.value(0) : QVariant();
    m_connection.finish(query);
    return value;
}

QString RowWriter::requireKey() const
{
    if (m_key.isEmpty())
        throw DbError(QCoreApplication::translate("db::RowWriter", "A tabela %1 não tem chave conhecida").arg(m_table),
                      true);
    return m_key;
}

}   // namespace db
