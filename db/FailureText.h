#pragma once

#include <QString>
#include <QStringList>

namespace db {

class Schema;

// A database's refusal as the user reads it: a Portuguese text saying what is
// wrong (naming the table and the field when the database tells them) and
// what to do, and the database's own words as detail.
struct Failure {
    QString text;
    QString detail;
    bool nothingWritten = false;   // the text itself tells that nothing was written
};

// Finds the refusal in one table of known messages of SQLite, PostgreSQL
// (by SQLSTATE first, so a server answering in another language is still
// understood) and SQL Server; anything else gets a general text followed by
// the database's own words (a site's trigger speaks for itself). `code` is
// the driver's native code (SQLSTATE for PostgreSQL); `schema`, when given,
// spells the names as the schema does (PostgreSQL folds them to lower case).
// `database`, when given, is named in the texts about the database itself (a
// file that is not a database).
Failure explainFailure(const QString &message, const QString &code, const Schema *schema, const QString &database = {});

// An embedded database file that is not where the settings say: missing when
// the connection is made, gone while the program worked in it, or replaced
// meanwhile by another file under the same name.
enum class FileState { Missing, Gone, Replaced };
QString databaseFileText(FileState state, const QString &file);

// A database without the program's tables: none of them (another program's
// database, or an empty one), or only some (`missingTables`); `file` when the
// database is a file (SQLite).
QString foreignDatabaseText(const QString &database, const QStringList &missingTables, bool noneFound, bool file);

}   // namespace db
