/*
 * Converts moments between QDateTime and the fixed text shape "yyyy-MM-dd HH:mm:ss.zzz", by hand,
 * over UTF-16 and ASCII views alike. Each helper is a template over the view type and reads
 * characters through the two at() overloads, so the QString and QByteArray entry points share one
 * parser. format writes the characters straight into an uninitialized string. parse accepts
 * shorter and looser shapes, while looksStored accepts only the exact stored shape.
 */
#include "db/MomentText.h"

namespace db::momenttext {

namespace {

// The character at `pos` of a UTF-16 or an ASCII text (moments are ASCII).
char16_t at(QStringView s, qsizetype pos)
{
    return s[pos].unicode();
}
char16_t at(QByteArrayView s, qsizetype pos)
{
    return char16_t(uchar(s[pos]));
}

bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// Drops spaces, tabs and line breaks at both ends; any other whitespace stays, and parsing then
// fails.
template<typename View>
View trimmed(View s)
{
    qsizetype from = 0, to = s.size();
    while (from < to && isBlank(at(s, from)))
        ++from;
    while (to > from && isBlank(at(s, to - 1)))
        --to;
    return s.sliced(from, to - from);
}

// Reads `count` digits at `pos`; -1 when any is not a digit.
template<typename View>
int digits(View s, qsizetype pos, int count)
{
    // Too few characters left counts as not digits, which also keeps the later at() calls on fixed
    // positions in bounds.
    if (pos + count > s.size())
        return -1;
    int v = 0;
    for (int k = 0; k < count; ++k) {
        const char16_t c = at(s, pos + k);
        if (c < u'0' || c > u'9')
            return -1;
        v = v * 10 + (c - u'0');
    }
    return v;
}

// Writes value in exactly width digits, padded with leading zeros: month 7 in width 2 gives "07".
void put(char16_t *&out, int value, int width)
{
    for (int k = width - 1; k >= 0; --k) {
        out[k] = char16_t(u'0' + value % 10);
        value /= 10;
    }
    out += width;
}

template<typename View>
QDateTime parseText(View s)
{
    s = trimmed(s);
    const int y = digits(s, 0, 4), mo = digits(s, 5, 2), d = digits(s, 8, 2);
    if (y < 0 || mo < 0 || d < 0 || at(s, 4) != u'-' || at(s, 7) != u'-')
        return {};
    int h = 0, mi = 0, sec = 0, ms = 0;
    qsizetype pos = 10;
    if (s.size() > pos) {
        if (at(s, pos) != u' ' && at(s, pos) != u'T')
            return {};
        h = digits(s, pos + 1, 2);
        mi = digits(s, pos + 4, 2);
        if (h < 0 || mi < 0 || at(s, pos + 3) != u':')
            return {};
        pos += 6;
        if (s.size() > pos) {
            if (at(s, pos) != u':' || (sec = digits(s, pos + 1, 2)) < 0)
                return {};
            pos += 3;
            if (s.size() > pos) {
                if (at(s, pos) != u'.')
                    return {};
                // The fraction digits are weighted 100, 10, 1 and then 0, so the fraction is cut
                // to milliseconds: ".5" gives 500 and ".123456" gives 123.
                int scale = 100;
                qsizetype k = pos + 1;
                for (; k < s.size() && at(s, k) >= u'0' && at(s, k) <= u'9'; ++k) {
                    ms += (at(s, k) - u'0') * scale;
                    scale /= 10;
                }
                // Rejects a dot with no digits, anything after the digits, and more than nine
                // digits.
                if (k == pos + 1 || k != s.size() || k - pos - 1 > 9)
                    return {};
            }
        }
    }
    // The digit reads let through values such as month 13 or minute 60; the QDate and QTime
    // validity checks reject them.
    const QDate date(y, mo, d);
    const QTime time(h, mi, sec, ms);
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time);
}

template<typename View>
bool looksStoredText(View s)
{
    if (s.size() != 23)
        return false;
    // A '0' in the shape stands for any digit; every other character must match exactly.
    static constexpr char16_t shape[] = u"0000-00-00 00:00:00.000";
    for (qsizetype k = 0; k < 23; ++k) {
        const char16_t c = at(s, k);
        if (shape[k] == u'0' ? (c < u'0' || c > u'9') : c != shape[k])
            return false;
    }
    return true;
}

}   // namespace

QString format(const QDateTime &moment)
{
    if (!moment.isValid())
        return {};
    const QDate d = moment.date();
    const QTime t = moment.time();
    // A valid moment always yields 23 characters, filled in place through the raw buffer; the
    // moment's time zone is not written.
    QString s(23, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(s.data());
    put(out, d.year(), 4);
    *out++ = u'-';
    put(out, d.month(), 2);
    *out++ = u'-';
    put(out, d.day(), 2);
    *out++ = u' ';
    put(out, t.hour(), 2);
    *out++ = u':';
    put(out, t.minute(), 2);
    *out++ = u':';
    put(out, t.second(), 2);
    *out++ = u'.';
    put(out, t.msec(), 3);
    return s;
}

QDateTime parse(QStringView text)
{
    return parseText(text);
}
QDateTime parse(QByteArrayView text)
{
    return parseText(text);
}
bool looksStored(QStringView text)
{
    return looksStoredText(text);
}
bool looksStored(QByteArrayView text)
{
    return looksStoredText(text);
}

}   // namespace db::momenttext
