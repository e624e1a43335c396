/*
 * Builds the DbError exceptions that the connection throws. The database's refusal is reduced to
 * its own words, put into Portuguese through explainFailure(), and tagged with whether the
 * connection survived. A deadlock is flagged from the native code. A refused commit gets a leading
 * sentence saying nothing was written, unless the explained text already says so.
 */
#include "db/DbError.h"

#include "db/FailureText.h"

#include <QCoreApplication>
#include <QSqlError>

namespace db {

namespace {

Failure explained(const QSqlError &error, const Schema *schema, const QString &database)
{
    // The database's own words come first; the driver's text is used only when the database gave
    // none.
    QString said = error.databaseText().trimmed();
    if (said.isEmpty())
        said = error.driverText().trimmed();
    return explainFailure(said, error.nativeErrorCode(), schema, database);
}

}   // namespace

DbError::DbError(const QString &text, bool connectionOpen, const QString &detail)
    : std::runtime_error(text.toStdString()), m_text(text), m_detail(detail), m_connectionOpen(connectionOpen)
{}

DbError DbError::fromDatabase(const QSqlError &error, bool connectionOpen, const Schema *schema,
                              const QString &database)
{
    const Failure failure = explained(error, schema, database);
    DbError told(failure.text, connectionOpen, failure.detail);
    // PostgreSQL's SQLSTATE, SQL Server's error number.
    const QString code = error.nativeErrorCode();
    told.m_deadlockVictim = code == QLatin1String("40P01") || code == QLatin1String("1205");
    return told;
}

DbError DbError::fromRefusedCommit(const QSqlError &error, bool connectionOpen, const Schema *schema,
                                   const QString &database)
{
    const Failure failure = explained(error, schema, database);
    // The read-only, busy and disk-full texts already say nothing was written, so adding the
    // prefix would say it twice.
    if (failure.nothingWritten)
        return DbError(failure.text, connectionOpen, failure.detail);
    return DbError(QCoreApplication::translate("db::DbError", "A gravação não foi concluída: nada foi gravado.") + u' '
                       + failure.text,
                   connectionOpen, failure.detail);
}

}   // namespace db
