#include "db/DbError.h"

namespace db {

DbError::DbError(const QString &message, bool connectionOpen)
    : std::runtime_error(message.toStdString()), m_message(message), m_connectionOpen(connectionOpen)
{}

}   // namespace db
