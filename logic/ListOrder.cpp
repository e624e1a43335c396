/*
 * Adds two entries to sql.lines, the order fragment and then its direction, so the two always read
 * together.
 */
#include "logic/ListOrder.h"

namespace sqllines {

void appendOrder(SqlLines &sql, const QStringList &fragments, int item, bool descending)
{
    sql.lines << fragments.value(item, fragments.constFirst());
    sql.lines << (descending ? QStringLiteral(" desc") : QStringLiteral(" asc"));
}

}   // namespace sqllines
