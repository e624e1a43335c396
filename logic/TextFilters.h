#pragma once

// The filter edits of the lists: each adds its line and binds its parameter
// only when its text is not empty, and binds the text by its kind.

#include "logic/SqlLines.h"

#include <QString>
#include <QVariant>

namespace sqllines {

// Value bound to a LIKE filter on an upper-cased column: the text upper-cased
// by the locale's rules, as a prefix when it has one character ("A%", an emoji
// being one character too) and anywhere when longer ("%AB%"). The value is a db::LikePattern, so that "%"
// and "_" are its only wildcards on every database (a backslash typed by the
// user matches a backslash on PostgreSQL too).
QVariant likePattern(const QString &text);

// Value of an id filter: the text as an integer, 0 when it is not a number.
qint64 idFilterValue(const QString &text);

// Whether the text is a whole number outside [minimum, maximum], a row of
// digits too long for any integer included: a column of that range cannot
// hold it.
bool beyondRange(const QString &text, qint64 minimum, qint64 maximum);

// An id bound to a 32-bit id column: null, which no row equals, when the
// column cannot hold it (the database would refuse the statement).
QVariant idBinding(qint64 id);

// `line` with `param` bound to the text's LIKE pattern, the text as an id
// number (by idBinding: a number beyond the id columns lists nothing), or the
// text exactly as typed; nothing when the text is empty.
void addLikeFilter(SqlLines &sql, const QString &text, const QString &line, const QString &param);
void addIdFilter(SqlLines &sql, const QString &text, const QString &line, const QString &param);
void addExactFilter(SqlLines &sql, const QString &text, const QString &line, const QString &param);

}   // namespace sqllines
