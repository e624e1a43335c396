#include "db/DialectBase.h"
#include "db/MomentText.h"
#include "db/SqlText.h"

namespace db {

QString SqliteDialect::translate(const QString &sql) const
{
    return sqltext::topToLimit(sql);
}

QVariant SqliteDialect::bindDateTime(const QDateTime &moment) const
{
    if (!moment.isValid())
        return QVariant(QMetaType::fromType<QString>());
    return momenttext::format(moment);
}

QDateTime SqliteDialect::readDateTime(const QVariant &value) const
{
    if (value.isNull())
        return {};
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime();
    return momenttext::parse(value.toString());
}

QString SqliteDialect::likeLiteral(const QString &pattern) const
{
    return pattern;   // no escape character unless a statement names one
}

QString SqliteDialect::lastInsertKeyQuery(const QString &) const
{
    return QStringLiteral("SELECT last_insert_rowid()");
}

QString SqliteDialect::columnType(const ColumnDef &column) const
{
    switch (column.type) {
    // AUTOINCREMENT: a deleted newest row's key is never handed out again,
    // as with an identity column.
    case ColumnType::Key: return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    case ColumnType::Integer:
    case ColumnType::SmallInt: return QStringLiteral("INTEGER");
    case ColumnType::Number: return QStringLiteral("NUMERIC");
    case ColumnType::DateTime: return QStringLiteral("TEXT");
    case ColumnType::Text: return QStringLiteral("VARCHAR(%1)").arg(column.length);
    case ColumnType::Memo: return QStringLiteral("TEXT");
    case ColumnType::Blob: return QStringLiteral("BLOB");
    }
    return {};
}

QStringList SqliteDialect::tableConstraints(const TableDef &table) const
{
    // SQLite keeps any length in a VARCHAR(n); the checks make it refuse an
    // over-long text as the server databases do.
    QStringList checks;
    for (const ColumnDef &c : table.columns)
        if (c.type == ColumnType::Text && c.length > 0)
            checks << QStringLiteral("CHECK (length(%1) <= %2)").arg(c.name).arg(c.length);
    return checks;
}

}   // namespace db
