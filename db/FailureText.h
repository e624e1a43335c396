#pragma once

#include <QString>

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
// understood) and SQL Server; anything else gets a general text. `code` is
// the driver's native code (SQLSTATE for PostgreSQL); `schema`, when given,
// spells the names as the schema does (PostgreSQL folds them to lower case).
Failure explainFailure(const QString &message, const QString &code, const Schema *schema);

}   // namespace db
