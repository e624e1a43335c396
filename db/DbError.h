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
    // database's own words, kept for the technical part of the error report.
    DbError(const QString &text, bool connectionOpen, const QString &detail = {});

    // A refusal of the database, put into Portuguese by explainFailure();
    // `schema`, when known, gives table and field names their own spelling;
    // `database` is the file or database name the connection was made to.
    static DbError fromDatabase(const QSqlError &error, bool connectionOpen, const Schema *schema,
                                const QString &database = {});
    // A COMMIT the database refused, after its transaction was rolled back:
    // the text says that nothing of the transaction was written.
    static DbError fromRefusedCommit(const QSqlError &error, bool connectionOpen, const Schema *schema,
                                     const QString &database = {});

    const QString &text() const { return m_text; }
    const QString &detail() const { return m_detail; }
    bool connectionOpen() const { return m_connectionOpen; }
    // The database ended the transaction to break a deadlock with another
    // session: nothing of it was written, and running it again may succeed.
    bool deadlockVictim() const { return m_deadlockVictim; }

private:
    QString m_text;
    QString m_detail;
    bool m_connectionOpen;
    bool m_deadlockVictim = false;
};

// A write whose record another station removed meanwhile: nothing was written,
// and a list that still shows the record is to be read again.
class RecordGone : public DbError {
public:
    explicit RecordGone(const QString &text) : DbError(text, true) {}
};

}   // namespace db
