/*
 * Reads an INI file into a list of lines. Each line keeps its own text and the section it falls
 * in, and a key line also keeps its key and its unquoted value. Lookups scan the list. setValue
 * and remove replace, insert or erase lines, so bytes writes every untouched line back as it was
 * read, with the byte-order mark and the first line's ending remembered from parse. Every reading
 * error goes through refuse, which throws with the file name and line number.
 */
#include "logic/IniFile.h"

#include <QFile>
#include <stdexcept>
#include <utility>

namespace {

const QByteArray kByteOrderMark = QByteArrayLiteral("\xEF\xBB\xBF");

// "Secção/1/Nome" as its section and its key within it.
std::pair<QString, QString> split(const QString &key)
{
    // Splits at the first slash: "Secção/1/Nome" gives "Secção" and "1/Nome".
    const qsizetype slash = key.indexOf(QLatin1Char('/'));
    return {key.left(slash), key.mid(slash + 1)};
}

bool isQuoted(const QString &value)
{
    return value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"'));
}

QString unquoted(const QString &value)
{
    if (!isQuoted(value))
        return value;
    QString text;
    const qsizetype last = value.size() - 1;
    for (qsizetype at = 1; at < last; ++at) {
        if (value[at] == QLatin1Char('\\') && at + 1 < last
            && (value[at + 1] == QLatin1Char('\\') || value[at + 1] == QLatin1Char('"')))
            ++at;
        text += value[at];
    }
    return text;
}

// What the file holds for `value`: the value itself, unless reading it would
// lose its outer blanks or quotes.
QString written(const QString &value)
{
    if (value == value.trimmed() && !isQuoted(value))
        return value;
    QString text = QStringLiteral("\"");
    for (const QChar c : value) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('"'))
            text += QLatin1Char('\\');
        text += c;
    }
    return text + QLatin1Char('"');
}

}   // namespace

IniFile IniFile::read(const QString &fileName)
{
    IniFile ini(fileName);
    QFile file(fileName);
    // A missing file is an empty list, so setValue and bytes can still build it.
    if (!file.exists())
        return ini;
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("não foi possível abrir %1 para o ler").arg(fileName).toStdString());
    ini.parse(file.readAll());
    return ini;
}

void IniFile::parse(const QByteArray &bytes)
{
    QByteArrayView rest(bytes);
    // The mark is cut off before the lines are split and remembered for bytes.
    m_byteOrderMark = rest.startsWith(kByteOrderMark);
    if (m_byteOrderMark)
        rest = rest.sliced(kByteOrderMark.size());
    QString section;
    for (int lineNumber = 1; !rest.isEmpty(); ++lineNumber) {
        const qsizetype end = rest.indexOf('\n');
        QByteArrayView raw = end < 0 ? rest : rest.first(end);
        rest = end < 0 ? QByteArrayView() : rest.sliced(end + 1);
        if (raw.endsWith('\r')) {
            raw.chop(1);
            // Only the first line decides the ending that every line is written back with.
            if (lineNumber == 1)
                m_lineEnd = "\r\n";
        }
        Line line{QString::fromUtf8(raw), section, {}, {}};
        // Invalid UTF-8 does not come back byte for byte after decoding and encoding again, so the
        // mismatch catches it.
        if (line.text.toUtf8() != raw)
            refuse(lineNumber, QStringLiteral("o texto não está em UTF-8: grave o ficheiro com a codificação UTF-8"));
        const QString trimmed = line.text.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('#'))) {
            // a blank line or a comment
        } else if (trimmed.startsWith(QLatin1Char('['))) {
            if (!trimmed.endsWith(QLatin1Char(']')))
                refuse(lineNumber, QStringLiteral("falta o ']' que fecha o nome da secção"));
            // A heading line belongs to its own new section, as do the lines after it until the
            // next heading.
            section = trimmed.mid(1, trimmed.size() - 2).trimmed();
            line.section = section;
        } else {
            const qsizetype equals = trimmed.indexOf(QLatin1Char('='));
            if (equals < 0)
                refuse(lineNumber, QStringLiteral("a linha não é uma secção [Nome], um comentário nem chave=valor"));
            // Qt writes array keys as "1\Nome"; storing them as "1/Nome" lets
            // "Utilizadores/1/Nome" find them.
            line.key = trimmed.left(equals).trimmed().replace(QLatin1Char('\\'), QLatin1Char('/'));
            if (line.key.isEmpty())
                refuse(lineNumber, QStringLiteral("falta o nome da chave antes do '='"));
            // Only the first '=' separates, so "a=b=c" gives key "a" and value "b=c".
            line.value = unquoted(trimmed.mid(equals + 1).trimmed());
        }
        m_lines.push_back(std::move(line));
    }
}

bool IniFile::hasSection(const QString &section) const
{
    for (const Line &line : m_lines)
        if (line.section == section)
            return true;
    return false;
}

const IniFile::Line *IniFile::find(const QString &key) const
{
    const auto [section, name] = split(key);
    const Line *found = nullptr;
    for (const Line &line : m_lines)
        if (line.section == section && line.key == name)
            found = &line;
    return found;
}

std::optional<IniFile::Value> IniFile::value(const QString &key) const
{
    const Line *line = find(key);
    if (!line)
        return std::nullopt;
    // Each line of the file was pushed in order, so the position in the list plus one is the
    // file's line number.
    return Value{line->value, int(line - m_lines.data()) + 1};
}

QString IniFile::text(const QString &key, const QString &fallback) const
{
    const Line *line = find(key);
    return line ? line->value : fallback;
}

template<typename Number, typename Read>
Number IniFile::number(const QString &key, Number fallback, Read read, const QString &kind) const
{
    const std::optional<Value> v = value(key);
    if (!v)
        return fallback;
    bool ok = false;
    const Number parsed = read(v->text, &ok);
    if (!ok)
        refuse(v->line, QStringLiteral("%1 tem de ser %2, não \"%3\"").arg(key, kind, v->text));
    return parsed;
}

qint64 IniFile::integer(const QString &key, qint64 fallback) const
{
    return number(
        key, fallback, [](const QString &text, bool *ok) { return text.toLongLong(ok); },
        QStringLiteral("um número inteiro"));
}

double IniFile::decimal(const QString &key, double fallback) const
{
    return number(
        key, fallback, [](const QString &text, bool *ok) { return text.toDouble(ok); },
        QStringLiteral("um número (com ponto decimal)"));
}

int IniFile::arraySize(const QString &name) const
{
    const QString key = name + QStringLiteral("/size");
    const qint64 size = integer(key, 0);
    // An absent key reads as 0, which passes, so on refusal the key is present and value(key) has
    // a line.
    if (size < 0 || size > 100000)
        refuse(value(key)->line, QStringLiteral("%1 não pode ser %2").arg(key).arg(size));
    return int(size);
}

void IniFile::refuse(int line, const QString &what) const
{
    throw std::runtime_error(QStringLiteral("%1, linha %2: %3").arg(m_fileName).arg(line).arg(what).toStdString());
}

void IniFile::setValue(const QString &key, const QString &value)
{
    // A line break would split the value into two lines when bytes writes it.
    if (value.contains(QLatin1Char('\n')))
        throw std::invalid_argument("um valor do ficheiro de definições não pode mudar de linha");
    const auto [section, name] = split(key);
    // The stored text uses Qt's backslash form for the key and the written form of the value. The
    // value field keeps the raw value for later lookups.
    Line line{QString(name).replace(QLatin1Char('/'), QLatin1Char('\\')) + QLatin1Char('=') + written(value), section,
              name, value};
    // The key's own line (its last one), else the line after the section's
    // last key or heading: the comments that open the next section stay with it.
    for (auto at = m_lines.rbegin(); at != m_lines.rend(); ++at)
        if (at->section == section && at->key == name) {
            *at = std::move(line);
            return;
        }
    auto place = m_lines.end();
    bool keyed = false;
    // The place goes after the section's last key or heading. Before any key or heading, which is
    // the case only for the section "" with no heading, it also passes its blank and comment
    // lines. Comments after the last key stay ahead of the next section.
    for (auto at = m_lines.begin(); at != m_lines.end(); ++at) {
        if (at->section != section)
            continue;
        const bool keyOrHeading = !at->key.isEmpty() || at->text.trimmed().startsWith(QLatin1Char('['));
        if (keyOrHeading || !keyed)
            place = at + 1;
        keyed = keyed || keyOrHeading;
    }
    // A new section gets a blank line before it, when the last line is not blank, then its
    // heading; the key goes last.
    if (!hasSection(section)) {
        if (!m_lines.empty() && !m_lines.back().text.trimmed().isEmpty())
            m_lines.push_back({{}, m_lines.back().section, {}, {}});
        m_lines.push_back({QLatin1Char('[') + section + QLatin1Char(']'), section, {}, {}});
        place = m_lines.end();
    }
    m_lines.insert(place, std::move(line));
}

void IniFile::remove(const QString &key)
{
    const auto [section, name] = split(key);
    // Erases every line of the key, any duplicates included.
    std::erase_if(m_lines, [&](const Line &line) { return line.section == section && line.key == name; });
}

QByteArray IniFile::bytes() const
{
    QByteArray out = m_byteOrderMark ? kByteOrderMark : QByteArray();
    for (const Line &line : m_lines)
        out += line.text.toUtf8() + m_lineEnd;
    return out;
}
