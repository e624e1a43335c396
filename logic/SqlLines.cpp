/*
 * Loads SqlLines pieces into a db::Query. reopen rebuilds a query's statement and parameters,
 * reopenTogether runs several reopens in one read transaction, and lookup reads one value through
 * reopen.
 */
#include "logic/SqlLines.h"

#include "db/Connection.h"
#include "db/Query.h"
#include "db/Script.h"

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
    // Closing before clearing keeps the open query's statement intact until it is closed, and
    // clearing the parameters drops any earlier bindings.
    query.close();
    query.clearSql();
    query.clearParams();
    addTo(query, sql);
    query.open();
}

void reopenTogether(std::initializer_list<Reopened> reads)
{
    // The connection comes from the first read, so the list must not be empty and every query is
    // expected on that connection.
    db::Connection &connection = *reads.begin()->query->connection();
    db::Transaction oneMoment(connection, db::Transaction::Kind::ReadTogether);
    for (const Reopened &read : reads)
        reopen(*read.query, read.sql);
    oneMoment.commit();
}

QVariant lookup(db::Query &query, const SqlLines &sql, const QString &field)
{
    reopen(query, sql);
    QVariant value;
    // With no row the value stays a null QVariant.
    if (!query.isEmpty())
        value = query.value(0, field.isEmpty() ? query.fieldNames().constFirst() : field);
    query.close();
    return value;
}

}   // namespace sqllines
