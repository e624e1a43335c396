/*
 * Scans SQL text character by character, jumping over string literals, double-quoted and bracketed
 * identifiers and comments, and tracking parenthesis depth. Three helpers visit the characters
 * through that scan: one rewrites named parameters to "?", one numbers "?" marks, and one finds
 * the first FROM table. insertStatement builds its text from the column names. topToLimit rewrites
 * text with a regular expression anchored at the start.
 */
#include "db/SqlText.h"

#include <QRegularExpression>

namespace db::sqltext {

namespace {

bool isIdentStart(QChar c)
{
    return c.isLetter() || c == u'_';
}
bool isIdentChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// Index just past the literal, quoted identifier or comment starting at i, or
// i itself when none starts there.
qsizetype skipOpaque(const QString &s, qsizetype i)
{
    const qsizetype n = s.size();
    const QChar c = s[i];
    // A doubled quote ('' or "") stays inside the literal, but "]]" ends at the first "]". An
    // unclosed literal runs to the end of the text.
    auto skipTo = [&](QChar close) {
        qsizetype j = i + 1;
        while (j < n) {
            if (s[j] == close) {
                if (close != u']' && j + 1 < n && s[j + 1] == close) {
                    j += 2;
                    continue;
                }   // doubled quote
                return j + 1;
            }
            ++j;
        }
        return n;
    };
    if (c == u'\'' || c == u'"')
        return skipTo(c);
    if (c == u'[')
        return skipTo(u']');
    if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
        // The newline itself is not skipped, so the scan still visits it.
        const qsizetype eol = s.indexOf(u'\n', i);
        return eol < 0 ? n : eol;
    }
    if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
        const qsizetype end = s.indexOf(QLatin1String("*/"), i + 2);
        return end < 0 ? n : end + 2;
    }
    return i;
}

// Calls visit(index, depth) for every character outside literals and comments;
// visit returns how many characters it consumed (0 = just this one).
template<typename Visit>
void scan(const QString &s, Visit visit)
{
    int depth = 0;
    qsizetype i = 0;
    while (i < s.size()) {
        const qsizetype past = skipOpaque(s, i);
        if (past != i) {
            i = past;
            continue;
        }
        // Depth is updated before the visit, so a "(" is seen at its inner depth. An unmatched ")"
        // can make the depth negative.
        if (s[i] == u'(')
            ++depth;
        else if (s[i] == u')')
            --depth;
        const qsizetype used = visit(i, depth);
        // Characters a visit consumed are skipped whole, never visited again.
        i += used > 0 ? used : 1;
    }
}

qsizetype identEnd(const QString &s, qsizetype from)
{
    qsizetype j = from;
    while (j < s.size() && isIdentChar(s[j]))
        ++j;
    return j;
}

bool wordAt(const QString &s, qsizetype i, QLatin1String word)
{
    // A word only matches when it stands alone. "x_from" and "fromage" do not match "from".
    if (i > 0 && isIdentChar(s[i - 1]))
        return false;
    if (s.size() - i < word.size())
        return false;
    if (QStringView(s).mid(i, word.size()).compare(word, Qt::CaseInsensitive) != 0)
        return false;
    const qsizetype after = i + word.size();
    return after >= s.size() || !isIdentChar(s[after]);
}

}   // namespace

PositionalSql toPositional(const QString &sql)
{
    PositionalSql out;
    out.text.reserve(sql.size());
    qsizetype copied = 0;
    // For example, "A = :id and B = :Id" becomes "A = ? and B = ?" with names {"ID", "ID"}.
    scan(sql, [&](qsizetype i, int) -> qsizetype {
        if (sql[i] != u':')
            return 0;
        // Both colons of "::" are consumed, so the second is never taken for a parameter's start.
        if (i + 1 < sql.size() && sql[i + 1] == u':')
            return 2;   // PostgreSQL cast "::type"
        if (i > 0 && sql[i - 1] == u':')
            return 0;
        // A colon before a digit, a blank or the end of the text stays as it is.
        if (i + 1 >= sql.size() || !isIdentStart(sql[i + 1]))
            return 0;
        const qsizetype end = identEnd(sql, i + 1);
        // The text since the last copy point goes out first, then the mark, and copying resumes
        // after the name.
        out.text += QStringView(sql).mid(copied, i - copied);
        out.text += u'?';
        out.names << sql.mid(i + 1, end - i - 1).toUpper();
        copied = end;
        return end - i;
    });
    out.text += QStringView(sql).mid(copied);
    return out;
}

QString numberedMarks(const QString &sql, int &marks)
{
    QString out;
    out.reserve(sql.size() + 16);
    qsizetype copied = 0;
    marks = 0;
    // For example, "a = ? and b = '?'" becomes "a = $1 and b = '?'" with marks 1.
    scan(sql, [&](qsizetype i, int) -> qsizetype {
        if (sql[i] != u'?')
            return 0;
        out += QStringView(sql).mid(copied, i - copied);
        out += u'$' + QString::number(++marks);
        copied = i + 1;
        return 1;
    });
    out += QStringView(sql).mid(copied);
    return out;
}

QString firstFromTable(const QString &sql)
{
    QString table;
    scan(sql, [&](qsizetype i, int depth) -> qsizetype {
        // Only the first FROM at depth 0 counts. In "select (select x from t) from u", the answer
        // is u.
        if (!table.isEmpty() || depth != 0 || !wordAt(sql, i, QLatin1String("from")))
            return 0;
        qsizetype j = i + 4;
        while (j < sql.size() && sql[j].isSpace())
            ++j;
        const qsizetype end = identEnd(sql, j);
        // A schema-qualified name keeps only the table part.
        qsizetype start = j, stop = end;
        // In "dbo.Equip E", the name found is Equip.
        while (stop < sql.size() && sql[stop] == u'.' && stop + 1 < sql.size() && isIdentStart(sql[stop + 1])) {
            start = stop + 1;
            stop = identEnd(sql, start);
        }
        table = sql.mid(start, stop - start);
        return stop - i;
    });
    return table;
}

QString insertStatement(const QString &table, const QStringList &columns)
{
    if (columns.isEmpty())
        return QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table);
    QStringList marks;
    for (qsizetype k = 0; k < columns.size(); ++k)
        marks << QStringLiteral("?");
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

QString topToLimit(const QString &sql)
{
    // The pattern matches only at the very start, allows DISTINCT, and takes digits only. Built
    // once because it is static.
    static const QRegularExpression top(QStringLiteral(R"(^(\s*select\s+(?:distinct\s+)?)top\s+(\d+)\s+)"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = top.match(sql);
    if (!m.hasMatch())
        return sql;
    QString body = m.captured(1) + sql.mid(m.capturedEnd(0));
    // Keep a closing semicolon (and the blanks around it) after the limit.
    qsizetype end = body.size();
    // For example, "select top 10 * from T;" gives body "select * from T;", tail ";", and the
    // result "select * from T LIMIT 10;".
    while (end > 0 && (body[end - 1].isSpace() || body[end - 1] == u';'))
        --end;
    const QString tail = body.mid(end);
    body.truncate(end);
    return body + QStringLiteral(" LIMIT ") + m.captured(2) + tail;
}

}   // namespace db::sqltext
