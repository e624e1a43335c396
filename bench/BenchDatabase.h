#pragma once

// The benchmarks' databases: a SQLite file in a temporary folder, or a
// throw-away PostgreSQL database on the test server (TARNELO_TEST_PG_HOST,
// _PORT, _USER and _PASSWORD), dropped when it goes.

#include "db/Connection.h"
#include "fixtures/Fixtures.h"
#include "logic/SchemaDescription.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <initializer_list>
#include <iostream>
#include <map>
#include <memory>
#include <stdexcept>

namespace {

QString env(const char *name)
{
    return qEnvironmentVariable(name);
}

// A throw-away PostgreSQL database on the test server.
class PgDatabase {
public:
    PgDatabase()
    {
        m_settings.driver = db::Driver::PostgreSQL;
        m_settings.server = env("TARNELO_TEST_PG_HOST");
        m_settings.port = env("TARNELO_TEST_PG_PORT").toInt();
        m_settings.user = env("TARNELO_TEST_PG_USER");
        m_settings.password = env("TARNELO_TEST_PG_PASSWORD");
        m_settings.database = QStringLiteral("tarnelo_bench_%1").arg(QRandomGenerator::global()->generate());
        admin(QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0").arg(m_settings.database));
    }
    ~PgDatabase() { admin(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_settings.database)); }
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

// An open connection to a new database on "SQLite" or "PostgreSQL" holding the
// fixture builder's reference data and one installation, nothing else.
struct BenchDatabase {
    std::unique_ptr<QTemporaryDir> folder;   // SQLite
    std::unique_ptr<PgDatabase> pg;          // PostgreSQL
    db::Connection connection;

    explicit BenchDatabase(const QString &backend)
    {
        db::ConnectionSettings settings;
        if (backend == QLatin1String("SQLite")) {
            folder = std::make_unique<QTemporaryDir>();
            settings.driver = db::Driver::SQLite;
            settings.database = folder->filePath(QStringLiteral("bench.db"));
        } else {
            pg = std::make_unique<PgDatabase>();
            settings = pg->settings();
        }
        connection.setSettings(settings);
        connection.open();
        fixtures::Spec spec;
        spec.equipmentPerInstallation = 0;
        spec.formsPerInstallation = 0;
        spec.worksPerInstallation = 0;
        fixtures::build(connection, spec);
        connection.setSchema(&tarneloSchema());
    }
    ~BenchDatabase() { connection.close(); }
};

// SQLite, and PostgreSQL when the test server is given.
inline QStringList benchBackends()
{
    QStringList backends{QStringLiteral("SQLite")};
    if (!env("TARNELO_TEST_PG_HOST").isEmpty())
        backends << QStringLiteral("PostgreSQL");
    else
        std::cerr << "TARNELO_TEST_PG_* not set: PostgreSQL left out\n";
    return backends;
}

// The bench of one backend, made on first use: its making is timed and the
// bench describes what it holds (`Bench::described()`).
template<typename Bench>
Bench &madeOnce(std::map<QString, std::unique_ptr<Bench>> &made, const QString &backend)
{
    auto &b = made[backend];
    if (!b) {
        QElapsedTimer t;
        t.start();
        b = std::make_unique<Bench>(backend);
        std::cerr << backend.toStdString() << ": data made in " << t.elapsed() / 1000.0 << " s, "
                  << b->described().toStdString() << '\n';
    }
    return *b;
}

using PerBackend = void (*)(benchmark::State &, const QString &);

// Registers each benchmark once per backend ("Name/SQLite", "Name/PostgreSQL")
// and runs those the command line asks for.
inline void runPerBackend(int &argc, char **argv, std::initializer_list<std::pair<const char *, PerBackend>> benches)
{
    for (const QString &backend : benchBackends())
        for (const auto &[name, run] : benches)
            benchmark::RegisterBenchmark((std::string(name) + '/' + backend.toStdString()).c_str(), run, backend)
                ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}

}   // namespace
