#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <utility>
#include <vector>

namespace db {
class Query;
}

namespace validity {

// A piece of a list's SQL: fixed lines and the parameters they bind. Built by
// plain functions (testable without a database) and added to a query in one go.
struct SqlLines {
    QStringList lines;
    std::vector<std::pair<QString, QVariant>> params;   // name without colon, value

    bool isEmpty() const { return lines.isEmpty(); }
    void append(const SqlLines &piece)
    {
        lines << piece.lines;
        params.insert(params.end(), piece.params.begin(), piece.params.end());
    }
};

// Appends the lines to the query's SQL and binds their parameters.
void addTo(db::Query &query, const SqlLines &piece);

}   // namespace validity
