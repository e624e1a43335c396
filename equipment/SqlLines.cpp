/*
 * Moves a built SQL piece into a query: all its lines first, then each of its parameters.
 */
#include "equipment/SqlLines.h"

#include "db/Query.h"

namespace validity {

void addTo(db::Query &query, const SqlLines &piece)
{
    for (const QString &line : piece.lines)
        query.addSql(line);
    for (const auto &[name, value] : piece.params)
        query.setParam(name, value);
}

}   // namespace validity
