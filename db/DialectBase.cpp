/*
 * Holds the dialect factory and the parts the three dialects share: CREATE TABLE and CREATE INDEX
 * text assembled from a table description, and empty defaults meaning a database needs no extra
 * statements for keys, write holds or read-together transactions.
 */
#include "db/DialectBase.h"

namespace db {

std::unique_ptr<Dialect> Dialect::create(Driver driver)
{
    switch (driver) {
    case Driver::SQLite: return std::make_unique<SqliteDialect>();
    case Driver::PostgreSQL: return std::make_unique<PostgresDialect>();
    case Driver::SqlServer: return std::make_unique<SqlServerDialect>();
    }
    // Reached only for a Driver value outside the enum's three, which falls back to SQLite.
    return std::make_unique<SqliteDialect>();
}

QStringList DialectBase::createTable(const TableDef &table) const
{
    QStringList parts;
    for (const ColumnDef &c : table.columns) {
        QString line = c.name + u' ' + columnType(c);
        // A key column never gets NOT NULL, since its whole key clause comes from columnType(); a
        // required text column name becomes "name <type> NOT NULL".
        if (!c.nullable && c.type != ColumnType::Key)
            line += QStringLiteral(" NOT NULL");
        parts << line;
    }
    parts << tableConstraints(table);
    QStringList statements{
        QStringLiteral("CREATE TABLE %1 (\n  %2\n)").arg(table.name, parts.join(QStringLiteral(",\n  ")))};
    // An index with a where clause becomes a partial index, as in "CREATE INDEX ix ON t (a, b)
    // WHERE a IS NOT NULL".
    for (const IndexDef &index : table.indexes)
        statements << QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                          .arg(index.name, table.name, index.columns.join(QStringLiteral(", ")))
                + (index.where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + index.where);
    return statements;
}

QStringList DialectBase::tableConstraints(const TableDef &) const
{
    return {};
}

QString DialectBase::insertReturningKey(const QString &, const QStringList &, const QString &) const
{
    return {};
}

QString DialectBase::lastInsertKeyQuery(const QString &) const
{
    return {};
}

Dialect::KeyedInsert DialectBase::keyedInsert(const QString &, const QString &) const
{
    return {};   // AUTOINCREMENT moves past the largest key written
}

QStringList DialectBase::holdAgainstWrites(const QStringList &) const
{
    return {};
}

Dialect::ReadTogether DialectBase::readTogether() const
{
    // SQLite: a transaction's first read takes the file for reading, and no
    // other station commits until it ends.
    return {};
}

}   // namespace db
