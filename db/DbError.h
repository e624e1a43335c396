#pragma once

#include <QString>
#include <stdexcept>

class QSqlError;

namespace db {

class Schema;

// A database failure. `connectionOpen` tells the main window whether the
// connection survived (a rejected statement) or is gone (a failed connect or a
// lost server), which decides between a plain report and the failed-connection state.
class DbError : public std::runtime_error {
public:
    // `text` is what the user reads (Portuguese); `detail`, when given, is the
    // database's own words, shown after it.
    DbError(const QString &text, bool connectionOpen, const QString &detail = {});

    // A refusal of the database, put into Portuguese by explainFailure();
    // `schema`, when known, gives table and field names their own spelling.
    static DbError fromDatabase(const QSqlError &error, bool connectionOpen, const Schema *schema);
    // A COMMIT the database refused, after its transaction was rolled back:
    // the text says that nothing of the transaction was written.
    static DbError fromRefusedCommit(const QSqlError &error, bool connectionOpen, const Schema *schema);

    // The text and, on a line of its own, the detail.
    QString message() const;
    const QString &text() const { return m_text; }
    const QString &detail() const { return m_detail; }
    bool connectionOpen() const { return m_connectionOpen; }

private:
    QString m_text;
    QString m_detail;
    bool m_connectionOpen;
};

// A write whose record another station removed meanwhile: nothing was written,
// and a list that still shows the record is to be read again.
class RecordGone : public DbError {
public:
    explicit RecordGone(const QString &text) : DbError(text, true) {}
};

}   // namespace db
