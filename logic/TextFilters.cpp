/*
 * Turns filter text into SQL lines and bound values. Text-matching filters get a LIKE pattern. Id
 * filters get an integer, or a null that matches nothing when the number cannot fit a 32-bit
 * column. Exact filters get the text itself, and empty text adds nothing.
 */
#include "logic/TextFilters.h"

#include "db/LikePattern.h"
#include "logic/TextLength.h"

#include <QLocale>
#include <QRegularExpression>
#include <limits>

namespace sqllines {

QVariant likePattern(const QString &text)
{
    const QString upper = QLocale().toUpper(text);
    const QString percent = QStringLiteral("%");
    // "a" gives "A%" and "ab" gives "%AB%"; the count is in code points, so a single emoji still
    // makes a prefix.
    return QVariant::fromValue(
        db::LikePattern{textlength::characters(text) == 1 ? upper + percent : percent + upper + percent});
}

qint64 idFilterValue(const QString &text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    // "abc" and "" give 0, and surrounding blanks are ignored.
    return ok ? value : 0;
}

bool beyondRange(const QString &text, qint64 minimum, qint64 maximum)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    // A number that parses is compared with the bounds directly.
    if (ok)
        return value < minimum || value > maximum;
    // When parsing fails but the text is all digits with an optional sign, it overflowed 64 bits
    // and so lies beyond any range; "12a" gives false.
    static const QRegularExpression digits(QStringLiteral("^[+-]?[0-9]+$"));
    return digits.match(text.trimmed()).hasMatch();
}

namespace {

constexpr qint64 kMinId = std::numeric_limits<qint32>::min();
constexpr qint64 kMaxId = std::numeric_limits<qint32>::max();

QVariant noId()
{
    // A null of the integer type, so the parameter keeps its type.
    return QVariant(QMetaType::fromType<qlonglong>());
}

void addFilter(SqlLines &sql, const QString &text, const QString &line, const QString &param, const QVariant &value)
{
    // Only truly empty text is skipped, so a text of blanks still adds its line.
    if (text.isEmpty())
        return;
    sql.lines << line;
    sql.bind(param, value);
}

}   // namespace

QVariant idBinding(qint64 id)
{
    return id < kMinId || id > kMaxId ? noId() : QVariant(id);
}

void addLikeFilter(SqlLines &sql, const QString &text, const QString &line, const QString &param)
{
    addFilter(sql, text, line, param, likePattern(text));
}

void addIdFilter(SqlLines &sql, const QString &text, const QString &line, const QString &param)
{
    // "3000000000" is beyond the 32-bit bounds and binds null, which lists nothing, while "abc"
    // binds 0.
    addFilter(sql, text, line, param, beyondRange(text, kMinId, kMaxId) ? noId() : QVariant(idFilterValue(text)));
}

void addExactFilter(SqlLines &sql, const QString &text, const QString &line, const QString &param)
{
    addFilter(sql, text, line, param, text);
}

}   // namespace sqllines
