#pragma once

#include <QString>
#include <QVariant>

namespace validity {

// Value bound to a LIKE filter on an upper-cased column: the text upper-cased
// by the locale's rules, as a prefix when it has one character ("A%") and
// anywhere when longer ("%AB%"). The value is a db::LikePattern, so that "%"
// and "_" are its only wildcards on every database (a backslash typed by the
// user matches a backslash on PostgreSQL too).
QVariant likePattern(const QString &text);

// Value of an id filter: the text as an integer, 0 when it is not a number.
qint64 idFilterValue(const QString &text);

}   // namespace validity
