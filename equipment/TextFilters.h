#pragma once

#include <QString>

namespace validity {

// Value bound to a LIKE filter on an upper-cased column: the text upper-cased
// by the locale's rules, as a prefix when it has one character ("A%") and
// anywhere when longer ("%AB%").
QString likePattern(const QString &text);

// Value of an id filter: the text as an integer, 0 when it is not a number.
qint64 idFilterValue(const QString &text);

}   // namespace validity
