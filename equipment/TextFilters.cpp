/*
 * Turns the text typed in a filter box into the value bound to a query. Upper-cased LIKE patterns
 * are for text columns; integers are for id columns.
 */
#include "equipment/TextFilters.h"

#include "db/LikePattern.h"

#include <QLocale>

namespace validity {

QVariant likePattern(const QString &text)
{
    const QString upper = QLocale().toUpper(text);
    const QString percent = QStringLiteral("%");
    // For example, "a" gives "A%" and "ab" gives "%AB%". The upper-casing follows the default
    // locale.
    return QVariant::fromValue(db::LikePattern{text.size() == 1 ? upper + percent : percent + upper + percent});
}

qint64 idFilterValue(const QString &text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    // An entry such as " 42 " gives 42, and "x" gives 0.
    return ok ? value : 0;
}

}   // namespace validity
