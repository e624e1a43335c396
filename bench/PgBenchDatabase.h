#pragma once

// A throw-away PostgreSQL database on the test server named by the
// TARNELO_TEST_PG_HOST, _PORT, _USER and _PASSWORD variables, dropped when the
// object goes. The benchmarks that measure PostgreSQL run on one.

#include "db/Connection.h"

#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <stdexcept>

class PgBenchDatabase {
public:
    // The benchmarks run on PostgreSQL only when the test server is named.
    static bool available() { return !qEnvironmentVariableIsEmpty("TARNELO_TEST_PG_HOST"); }

    PgBenchDatabase()
    {
        m_settings.driver = db::Driver::PostgreSQL;
        m_settings.server = qEnvironmentVariable("TARNELO_TEST_PG_HOST");
        m_settings.port = qEnvironmentVariable("TARNELO_TEST_PG_PORT").toInt();
        m_settings.user = qEnvironmentVariable("TARNELO_TEST_PG_USER");
        m_settings.password = qEnvironmentVariable("TARNELO_TEST_PG_PASSWORD");
        m_settings.database = QStringLiteral("tarnelo_bench_%1").arg(QRandomGenerator::global()->generate());
        admin(QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0").arg(m_settings.database));
    }
    ~PgBenchDatabase() { admin(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_settings.database)); }
    PgBenchDatabase(const PgBenchDatabase &) = delete;
    PgBenchDatabase &operator=(const PgBenchDatabase &) = delete;

    const db::ConnectionSettings &settings() const { return m_settings; }

private:
    void admin(const QString &statement)
    {
        const QString name = QStringLiteral("bench-admin");
        {
            QSqlDatabase a = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
            a.setHostName(m_settings.server);
            a.setPort(m_settings.port);
            a.setUserName(m_settings.user);
            a.setPassword(m_settings.password);
            a.setDatabaseName(QStringLiteral("postgres"));
            if (!a.open() || !QSqlQuery(a).exec(statement))
                throw std::runtime_error(a.lastError().text().toStdString());
        }
        QSqlDatabase::removeDatabase(name);
    }

    db::ConnectionSettings m_settings;
};
