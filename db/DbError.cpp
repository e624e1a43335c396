#include "db/DbError.h"

#include "db/FailureText.h"

#include <QCoreApplication>
#include <QSqlError>

namespace db {

namespace {

QString joined(const QString &text, const QString &detail)
{
    if (detail.isEmpty())
        return text;
    return text + u'\n' + QCoreApplication::translate("db::DbError", "Detalhe: %1").arg(detail);
}

Failure explained(const QSqlError &error, const Schema *schema)
{
    QString said = error.databaseText().trimmed();
    if (said.isEmpty())
        said = error.driverText().trimmed();
    return explainFailure(said, error.nativeErrorCode(), schema);
}

}   // namespace

DbError::DbError(const QString &text, bool connectionOpen, const QString &detail)
    : std::runtime_error(joined(text, detail).toStdString()), m_text(text), m_detail(detail),
      m_connectionOpen(connectionOpen)
{}

DbError DbError::fromDatabase(const QSqlError &error, bool connectionOpen, const Schema *schema)
{
    const Failure failure = explained(error, schema);
    return DbError(failure.text, connectionOpen, failure.detail);
}

DbError DbError::fromRefusedCommit(const QSqlError &error, bool connectionOpen, const Schema *schema)
{
    const Failure failure = explained(error, schema);
    if (failure.nothingWritten)
        return DbError(failure.text, connectionOpen, failure.detail);
    return DbError(QCoreApplication::translate("db::DbError", "A gravação não foi concluída: nada foi gravado.") + u' '
                       + failure.text,
                   connectionOpen, failure.detail);
}

QString DbError::message() const
{
    return joined(m_text, m_detail);
}

}   // namespace db
