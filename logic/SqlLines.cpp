#include "logic/SqlLines.h"

#include "db/Query.h"

namespace sqllines {

void addTo(db::Query &query, const SqlLines &piece)
{
    for (const QString &line : piece.lines)
        query.addSql(line);
    for (const auto &[name, value] : piece.params)
        query.setParam(name, value);
}

void reopen(db::Query &query, const SqlLines &sql)
{
    query.close();
    query.clearSql();
    query.clearParams();
    addTo(query, sql);
    query.open();
}

QVariant lookup(db::Query &query, const SqlLines &sql, const QString &field)
{
    reopen(query, sql);
    QVariant value;
    if (!query.isEmpty())
        value = query.value(0, field.isEmpty() ? query.fieldNames().constFirst() : field);
    query.close();
    return value;
}

}   // namespace sqllines
