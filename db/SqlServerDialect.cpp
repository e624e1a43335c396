#include "db/DialectBase.h"
#include "db/MomentText.h"
#include "db/SqlText.h"

namespace db {

QString SqlServerDialect::translate(const QString &sql) const
{
    return sql;   // the system's SQL is SQL Server's own
}

QVariant SqlServerDialect::bindDateTime(const QDateTime &moment) const
{
    if (!moment.isValid())
        return QVariant(QMetaType::fromType<QDateTime>());
    return QDateTime(moment.date(), moment.time());
}

QDateTime SqlServerDialect::readDateTime(const QVariant &value) const
{
    if (value.isNull())
        return {};
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime();
    return momenttext::parse(value.toString());
}

QString SqlServerDialect::likeLiteral(const QString &pattern) const
{
    // "[" opens a character class; a class holding only "[" matches it.
    QString literal = pattern;
    literal.replace(u'[', QStringLiteral("[[]"));
    return literal;
}

QString SqlServerDialect::insertReturningKey(const QString &table, const QStringList &columns,
                                             const QString &keyColumn) const
{
    // OUTPUT gives the new identity in the statement's own result, which
    // SCOPE_IDENTITY() in a separate batch would not (its scope has ended).
    QString sql = sqltext::insertStatement(table, columns);
    const QString output = QStringLiteral(" OUTPUT INSERTED.") + keyColumn;
    const qsizetype at =
        columns.isEmpty() ? sql.indexOf(QLatin1String(" DEFAULT VALUES")) : sql.indexOf(QLatin1String(" VALUES ("));
    sql.insert(at, output);
    return sql;
}

Dialect::KeyedInsert SqlServerDialect::keyedInsert(const QString &table, const QString &) const
{
    return {{QStringLiteral("SET IDENTITY_INSERT %1 ON").arg(table)},
            {QStringLiteral("SET IDENTITY_INSERT %1 OFF").arg(table)}};
}

QStringList SqlServerDialect::holdAgainstWrites(const QStringList &tables) const
{
    // An exclusive table lock: a shared one would have to grow for the
    // transaction's own deletes, and two removals growing theirs would wait
    // for each other. Locking reads wait too, for the moments a removal takes.
    QStringList statements;
    for (const QString &table : tables)
        statements << QStringLiteral("SELECT TOP (1) 1 FROM %1 WITH (TABLOCKX, HOLDLOCK)").arg(table);
    return statements;
}

Dialect::ReadTogether SqlServerDialect::readTogether() const
{
    // Snapshots need a database option a site may not have set; SERIALIZABLE
    // holds what was read until the end, which a listing's reads keep short.
    return {{QStringLiteral("SET TRANSACTION ISOLATION LEVEL SERIALIZABLE")},
            {QStringLiteral("SET TRANSACTION ISOLATION LEVEL READ COMMITTED")}};
}

QString SqlServerDialect::columnType(const ColumnDef &column) const
{
    switch (column.type) {
    case ColumnType::Key: return QStringLiteral("int IDENTITY(1,1) PRIMARY KEY");
    case ColumnType::Integer: return QStringLiteral("int");
    case ColumnType::SmallInt: return QStringLiteral("smallint");
    case ColumnType::Number: return QStringLiteral("numeric(18,4)");
    case ColumnType::DateTime: return QStringLiteral("datetime2(3)");
    case ColumnType::Text: return QStringLiteral("nvarchar(%1)").arg(column.length);
    case ColumnType::Memo: return QStringLiteral("nvarchar(max)");
    case ColumnType::Blob: return QStringLiteral("varbinary(max)");
    }
    return {};
}

}   // namespace db
