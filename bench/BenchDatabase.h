#pragma once

// The databases of the benchmarks: a file of its own for SQLite, or a
// throw-away database on the PostgreSQL server of TARNELO_TEST_PG_HOST, _PORT,
// _USER and _PASSWORD, dropped afterwards; and which backends a run measures.

#include "db/Connection.h"
#include "db/Query.h"
#include "logic/SchemaDescription.h"
#include "sitebuilder/SiteBuilder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <functional>
#include <map>

#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace benchdb {

inline QString env(const char *name)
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

// An open connection to an empty database of `backend` ("SQLite" or "PostgreSQL").
struct BenchDatabase {
    QString name;
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<PgDatabase> pg;
    db::Connection connection;

    explicit BenchDatabase(const QString &backend) : name(backend)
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
    }
    ~BenchDatabase() { connection.close(); }
};

// The site builder's reference data and one installation, nothing else:
// each bench adds its own rows.
inline void buildReferenceData(db::Connection &connection)
{
    sitebuilder::Spec spec;
    spec.equipmentPerInstallation = 0;
    spec.formsPerInstallation = 0;
    spec.worksPerInstallation = 0;
    sitebuilder::build(connection, spec);
    connection.setSchema(&tarneloSchema());
}

// One bench per backend, made on first use (the time its data took and
// `describe` of it reported) and freed by clear(), before the application ends.
template<class Bench>
class PerBackend {
public:
    explicit PerBackend(std::function<QString(const Bench &)> describe) : m_describe(std::move(describe)) {}

    Bench &operator()(const QString &backend)
    {
        auto &b = m_made[backend];
        if (!b) {
            QElapsedTimer t;
            t.start();
            b = std::make_unique<Bench>(backend);
            std::cerr << backend.toStdString() << ": data made in " << t.elapsed() / 1000.0 << " s, "
                      << m_describe(*b).toStdString() << "\n";
        }
        return *b;
    }
    void clear() { m_made.clear(); }

private:
    std::function<QString(const Bench &)> m_describe;
    std::map<QString, std::unique_ptr<Bench>> m_made;
};

// A list window's refresh, repeated; "rows" is the list's size afterwards.
inline void measureRefresh(benchmark::State &state, const std::function<void()> &refresh, const db::Query &list)
{
    for (auto _ : state)
        refresh();
    state.counters["rows"] = list.recordCount();
}

// One move to a random record of the list, repeated (the window's reaction
// to the move included); "questions" is the answers grid's question rows.
inline void measureMoves(benchmark::State &state, db::Query &list, int questions)
{
    QRandomGenerator random(7);
    const int records = list.recordCount();
    for (auto _ : state)
        list.moveTo(int(random.bounded(records)));
    state.counters["questions"] = questions;
}

// SQLite, and PostgreSQL when the test server is named.
inline QStringList backends()
{
    QStringList names{QStringLiteral("SQLite")};
    if (!env("TARNELO_TEST_PG_HOST").isEmpty())
        names << QStringLiteral("PostgreSQL");
    else
        std::cerr << "TARNELO_TEST_PG_* not set: PostgreSQL left out\n";
    return names;
}

// A bench program's main: the offscreen platform unless another is asked
// for, each case registered per backend as "Name/Backend" in milliseconds and
// run; `done` frees the benches before the application ends.
using Case = std::pair<const char *, void (*)(benchmark::State &, const QString &)>;
inline int runPerBackend(int argc, char **argv, const std::vector<Case> &cases, const std::function<void()> &done)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (const QString &backend : backends())
        for (const auto &[name, run] : cases)
            benchmark::RegisterBenchmark((std::string(name) + '/' + backend.toStdString()).c_str(), run, backend)
                ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    done();
    return 0;
}

}   // namespace benchdb
