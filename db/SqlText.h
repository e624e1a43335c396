#pragma once

#include <QString>
#include <QStringList>

// Reading the system's SQL text without a full parser: string literals, quoted
// identifiers and comments are skipped, so that a ':' or a keyword inside them
// is never taken for a parameter or a clause.
namespace db::sqltext {

// A statement with its `:NAME` parameters replaced by positional `?` marks.
struct PositionalSql {
    QString text;
    QStringList names;   // upper-case, one per mark, in order (a repeated name repeats)
};
PositionalSql toPositional(const QString &sql);

// The `?` marks of a statement numbered as PostgreSQL writes them ($1, $2...);
// `marks` receives how many there were.
QString numberedMarks(const QString &sql, int &marks);

// The first table of the outermost FROM list ("Equip" in
// "Select * from Equip E, TpEquip where ..."); empty when there is none.
QString firstFromTable(const QString &sql);

// "INSERT INTO table (a, b) VALUES (?, ?)", or "... DEFAULT VALUES" without columns.
QString insertStatement(const QString &table, const QStringList &columns);

// "Select TOP n rest" becomes "Select rest LIMIT n"; any other text comes back unchanged.
QString topToLimit(const QString &sql);

}   // namespace db::sqltext
