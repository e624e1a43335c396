#include "equipment/TextFilters.h"

#include <QLocale>

namespace validity {

QString likePattern(const QString &text)
{
    const QString upper = QLocale().toUpper(text);
    const QString percent = QStringLiteral("%");
    return text.size() == 1 ? upper + percent : percent + upper + percent;
}

qint64 idFilterValue(const QString &text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? value : 0;
}

}   // namespace validity
