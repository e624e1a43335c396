#pragma once

#include "logic/SqlLines.h"

namespace sqllines {

// Appends the order chooser's fragment (item `item` of `fragments`, the first
// one when the item is out of range) and then " asc" or " desc".
void appendOrder(SqlLines &sql, const QStringList &fragments, int item, bool descending);

}   // namespace sqllines
