#include "db/MomentText.h"

namespace db::momenttext {

namespace {

// Reads `count` digits at `pos`; -1 when any is not a digit.
int digits(QStringView s, qsizetype pos, int count)
{
    if (pos + count > s.size())
        return -1;
    int v = 0;
    for (int k = 0; k < count; ++k) {
        const char16_t c = s[pos + k].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        v = v * 10 + (c - u'0');
    }
    return v;
}

void put(char16_t *&out, int value, int width)
{
    for (int k = width - 1; k >= 0; --k) {
        out[k] = char16_t(u'0' + value % 10);
        value /= 10;
    }
    out += width;
}

}   // namespace

QString format(const QDateTime &moment)
{
    if (!moment.isValid())
        return {};
    const QDate d = moment.date();
    const QTime t = moment.time();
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

QDateTime parse(QStringView s)
{
    s = s.trimmed();
    const int y = digits(s, 0, 4), mo = digits(s, 5, 2), d = digits(s, 8, 2);
    if (y < 0 || mo < 0 || d < 0 || s[4] != u'-' || s[7] != u'-')
        return {};
    int h = 0, mi = 0, sec = 0, ms = 0;
    qsizetype pos = 10;
    if (s.size() > pos) {
        if (s[pos] != u' ' && s[pos] != u'T')
            return {};
        h = digits(s, pos + 1, 2);
        mi = digits(s, pos + 4, 2);
        if (h < 0 || mi < 0 || s[pos + 3] != u':')
            return {};
        pos += 6;
        if (s.size() > pos) {
            if (s[pos] != u':' || (sec = digits(s, pos + 1, 2)) < 0)
                return {};
            pos += 3;
            if (s.size() > pos) {
                if (s[pos] != u'.')
                    return {};
                int scale = 100;
                qsizetype k = pos + 1;
                for (; k < s.size() && s[k].isDigit(); ++k) {
                    ms += (s[k].unicode() - u'0') * scale;
                    scale /= 10;
                }
                if (k == pos + 1 || k != s.size() || k - pos - 1 > 9)
                    return {};
            }
        }
    }
    const QDate date(y, mo, d);
    const QTime time(h, mi, sec, ms);
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time);
}

bool looksStored(QStringView s)
{
    if (s.size() != 23)
        return false;
    static constexpr char16_t shape[] = u"0000-00-00 00:00:00.000";
    for (qsizetype k = 0; k < 23; ++k) {
        const char16_t c = s[k].unicode();
        if (shape[k] == u'0' ? (c < u'0' || c > u'9') : c != shape[k])
            return false;
    }
    return true;
}

}   // namespace db::momenttext
