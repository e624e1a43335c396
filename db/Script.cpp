/*
 * Runs statements under transactions. Script translates its text through the dialect and runs it
 * inside committed(). Transaction begins when constructed and rolls back in its destructor unless
 * commit() was called. runAll executes many Scripts in one Transaction, and runRemoval puts the
 * dialect's table-holding statements first and retries once when chosen as a deadlock victim.
 */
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
    int rows = 0;
    committed(*m_connection, [&] {
        // The text is in the system's SQL; the dialect rewrites it, for example TOP into LIMIT for
        // SQLite.
        QSqlQuery query = m_connection->run(m_connection->dialect().translate(m_sql));
        rows = query.numRowsAffected();
        m_connection->finish(query);
    });
    return rows;
}

Transaction::Transaction(Connection &connection, Kind kind) : m_connection(connection)
{
    if (kind == Kind::ReadTogether)
        m_connection.beginReadTogether();
    else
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

void committed(Connection &connection, const std::function<void()> &write)
{
    // Inside an open transaction the caller's commit decides; this is how each Script in runAll
    // joins runAll's transaction.
    if (connection.inTransaction()) {
        write();
        return;
    }
    Transaction transaction(connection);
    write();
    transaction.commit();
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

void runRemoval(Connection &connection, const QStringList &tables, const QStringList &statements)
{
    const Schema *schema = connection.schema();
    const QStringList held =
        connection.dialect().holdAgainstWrites(schema ? schema->inLockOrder(tables) : Schema().inLockOrder(tables));
    try {
        runAll(connection, held + statements);
    } catch (const DbError &failure) {
        // By the time we get here, the first attempt's Transaction has already rolled back while
        // unwinding. A second failure propagates.
        if (!failure.deadlockVictim() || !connection.isOpen())
            throw;
        runAll(connection, held + statements);
    }
}

}   // namespace db
