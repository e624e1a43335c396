#pragma once

// The SQL of a list or of a small read as the system writes it: fixed lines, one
// fragment each, and the parameters they bind. Plain functions build the pieces
// (testable without a database); a query takes them in one go.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <initializer_list>
#include <utility>
#include <vector>

namespace db {
class Query;
}

namespace sqllines {

struct SqlLines {
    QStringList lines;
    std::vector<std::pair<QString, QVariant>> params;   // name without colon, value

    bool isEmpty() const { return lines.isEmpty(); }
    void append(const SqlLines &piece)
    {
        lines << piece.lines;
        params.insert(params.end(), piece.params.begin(), piece.params.end());
    }
    void bind(const QString &name, const QVariant &value) { params.emplace_back(name, value); }
};

// Appends the lines to the query's SQL and binds their parameters.
void addTo(db::Query &query, const SqlLines &piece);

// Closes the query, replaces its statement and parameters by `sql`'s and opens
// it: the rebuild of a list. Throws db::DbError.
void reopen(db::Query &query, const SqlLines &sql);

// reopen() for the queries of one report, on one connection, in one read
// transaction: together they show the database as it was at one moment,
// whatever another station writes between two of their statements.
struct Reopened {
    db::Query *query;
    SqlLines sql;
};
void reopenTogether(std::initializer_list<Reopened> reads);

// A one-row read on an auxiliary query: opens `sql`, takes `field` of its first
// row (the first column when `field` is empty; null when there is no row) and
// closes the query again. Throws db::DbError.
QVariant lookup(db::Query &query, const SqlLines &sql, const QString &field = {});

}   // namespace sqllines
