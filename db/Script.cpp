#include "db/Script.h"

#include "db/Connection.h"
#include "db/DbError.h"

#include <QCoreApplication>
#include <QSqlQuery>

namespace db {

Script::Script(Connection *connection) : m_connection(connection) {}

int Script::execute()
{
    if (!m_connection)
        throw DbError(QCoreApplication::translate("db::Script", "Instrução sem ligação"), false);
    QSqlQuery query = m_connection->run(m_connection->dialect().translate(m_sql));
    return query.numRowsAffected();
}

Transaction::Transaction(Connection &connection) : m_connection(connection)
{
    m_connection.beginTransaction();
}

Transaction::~Transaction()
{
    // A lost connection has rolled the work back by itself, and its loss was
    // reported by the statement that met it.
    if (m_done || !m_connection.isOpen())
        return;
    try {
        m_connection.rollback();
    } catch (const DbError &) {
        // The failure that unwinds us has already been reported.
    }
}

void Transaction::commit()
{
    // A refused commit rolls the transaction back itself.
    m_done = true;
    m_connection.commit();
}

void runAll(Connection &connection, const QStringList &statements)
{
    Transaction transaction(connection);
    Script script(&connection);
    for (const QString &statement : statements) {
        script.setSql(statement);
        script.execute();
    }
    transaction.commit();
}

void runRemoval(Connection &connection, const QStringList &children, const QStringList &statements)
{
    // One order for every removal, so that two of them never wait for each other.
    QStringList tables = children;
    tables.sort(Qt::CaseInsensitive);
    runAll(connection, connection.dialect().holdAgainstWrites(tables) + statements);
}

}   // namespace db
