#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

// The program's INI files (tarnelo.ini, site-data.ini, sample-data.ini), read
// and written by one set of rules, so that a password or a name is read as
// written (Qt's own INI reader splits a value at its commas, ends it at a ';'
// and takes '\' as an escape):
// - a line is blank, a comment (its first character ';' or '#'), a section
//   "[Nome]" or "chave=valor";
// - the key is what stands before the first '=', the value all that follows
//   it; both lose their leading and trailing blanks, and nothing else in a
//   value is a separator, a comment or an escape;
// - a value whose first and last characters are '"' loses them, and between
//   them \" and \\ stand for " and \ (as Qt writes a value with , ; or =);
// - an array is written as Qt writes it: "size=N" and "1\Nome=...", read here
//   as "Utilizadores/size" and "Utilizadores/1/Nome";
// - the text is UTF-8 (a byte-order mark may open it); lines end in LF or CRLF.
// A line that breaks these rules stops the reading, naming the file and line.
class IniFile {
public:
    struct Value {
        QString text;
        int line = 0;   // where the file gives it, from 1
    };

    // A file without lines, named `fileName`.
    explicit IniFile(const QString &fileName = {}) : m_fileName(fileName) {}
    // The file's keys; none when it does not exist. Throws std::runtime_error,
    // naming the file and line, when a line cannot be read.
    static IniFile read(const QString &fileName);

    const QString &fileName() const { return m_fileName; }
    bool hasSection(const QString &section) const;
    // "Secção/chave"; the last one when the file gives it twice.
    std::optional<Value> value(const QString &key) const;
    QString text(const QString &key, const QString &fallback = {}) const;
    // A whole number, or `fallback` when the key is absent; refused otherwise.
    qint64 integer(const QString &key, qint64 fallback) const;
    double decimal(const QString &key, double fallback) const;
    // The entries of the array `name` ("Utilizadores", "Exemplo/Instalacoes").
    int arraySize(const QString &name) const;
    // Stops the reading at `line` of the file, saying `what` is wrong there.
    [[noreturn]] void refuse(int line, const QString &what) const;

    // Sets a key of a section: its line is rewritten in place, a new key goes
    // at the end of its section, a new section at the end of the file. Every
    // other line stays as it was. A value cannot hold a line break
    // (std::invalid_argument).
    void setValue(const QString &key, const QString &value);
    void remove(const QString &key);
    // The file's bytes, for writing it back; every line ends as its first did.
    QByteArray bytes() const;

private:
    struct Line {
        QString text;      // as in the file, without its end
        QString section;   // the section the line is in
        QString key;       // "1/Nome"; empty when the line holds no key
        QString value;     // the key's value, quotes taken off
    };

    void parse(const QByteArray &bytes);
    const Line *find(const QString &key) const;
    // The key's value as `read` makes it a number; refused, saying it must be `kind`, when it cannot.
    template<typename Number, typename Read>
    Number number(const QString &key, Number fallback, Read read, const QString &kind) const;

    QString m_fileName;
    std::vector<Line> m_lines;
    QByteArray m_lineEnd = "\n";
    bool m_byteOrderMark = false;
};
