/*
 * Opens a second Qt SQL connection on the database the settings name, SQLite or PostgreSQL
 * depending on their driver, under a random connection name. Through it a test runs single
 * statements, whole transactions or a held lock beside the program's own connection. The
 * destructor closes and removes the connection.
 */
#include "tests/support/OtherStation.h"

#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

OtherStation::OtherStation(const db::ConnectionSettings &settings)
    : m_name(QStringLiteral("other-station-%1").arg(QRandomGenerator::global()->generate64(), 0, 16)),
      m_sqlite(settings.driver == db::Driver::SQLite)
{
    QSqlDatabase other =
        QSqlDatabase::addDatabase(m_sqlite ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL"), m_name);
    other.setDatabaseName(settings.database);
    if (!m_sqlite) {
        other.setHostName(settings.server);
        other.setPort(settings.port);
        other.setUserName(settings.user);
        other.setPassword(settings.password);
    }
    if (!other.open())
        ADD_FAILURE() << "other station: " << other.lastError().text().toStdString();
}

OtherStation::~OtherStation()
{
    // Passing false fetches the named connection without opening it. The connection is closed
    // before its name is removed.
    QSqlDatabase::database(m_name, false).close();
    QSqlDatabase::removeDatabase(m_name);
}

void OtherStation::exec(const QString &statement)
{
    QSqlQuery query(QSqlDatabase::database(m_name, false));
    if (!query.exec(statement))
        ADD_FAILURE() << statement.toStdString() << ": " << query.lastError().text().toStdString();
}

bool OtherStation::tryTransaction(const QStringList &statements, int lockWaitMs)
{
    QSqlQuery query(QSqlDatabase::database(m_name, false));
    if (m_sqlite)
        query.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(lockWaitMs));
    bool written = query.exec(QStringLiteral("BEGIN"));
    for (const QString &statement : statements)
        written = written && query.exec(statement);
    written = written && query.exec(QStringLiteral("COMMIT"));
    if (!written)
        query.exec(QStringLiteral("ROLLBACK"));
    return written;
}

void OtherStation::lock(const QString &table)
{
    // Releasing rolls the transaction back, which ends the exclusive SQLite transaction and the
    // PostgreSQL table lock alike.
    exec(m_sqlite ? QStringLiteral("BEGIN EXCLUSIVE") : QStringLiteral("BEGIN"));
    if (!m_sqlite)
        exec(QStringLiteral("LOCK TABLE %1 IN ACCESS EXCLUSIVE MODE").arg(table));
}

void OtherStation::release()
{
    exec(QStringLiteral("ROLLBACK"));
}
