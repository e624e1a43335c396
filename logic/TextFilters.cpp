#include "logic/TextFilters.h"

#include "db/LikePattern.h"

#include <QLocale>

namespace sqllines {

QVariant likePattern(const QString &text)
{
    const QString upper = QLocale().toUpper(text);
    const QString percent = QStringLiteral("%");
    return QVariant::fromValue(db::LikePattern{text.size() == 1 ? upper + percent : percent + upper + percent});
}

qint64 idFilterValue(const QString &text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? value : 0;
}

namespace {
void addFilter(SqlLines &sql, const QString &text, const QString &line, const QString &param, const QVariant &value)
{
    if (text.isEmpty())
        return;
    sql.lines << line;
    sql.bind(param, value);
}
}   // namespace

void addLikeFilter(SqlLines &sql, const QString &text, const QString &line, const QString &param)
{
    addFilter(sql, text, line, param, likePattern(text));
}

void addIdFilter(SqlLines &sql, const QString &text, const QString &line, const QString &param)
{
    addFilter(sql, text, line, param, idFilterValue(text));
}

void addExactFilter(SqlLines &sql, const QString &text, const QString &line, const QString &param)
{
    addFilter(sql, text, line, param, text);
}

}   // namespace sqllines
