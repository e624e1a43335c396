#include "db/DbError.h"

#include "db/FailureText.h"

#include <QSqlError>

namespace db {

DbError::DbError(const QString &text, bool connectionOpen, const QString &detail)
    : std::runtime_error(text.toStdString()), m_text(text), m_detail(detail), m_connectionOpen(connectionOpen)
{}

DbError DbError::fromDatabase(const QSqlError &error, bool connectionOpen, const Schema *schema,
                              const QString &database)
{
    QString said = error.databaseText().trimmed();
    if (said.isEmpty())
        said = error.driverText().trimmed();
    const Failure failure = explainFailure(said, error.nativeErrorCode(), schema, database);
    return DbError(failure.text, connectionOpen, failure.detail);
}

}   // namespace db
