// The reports window's two heaviest listings, from the button to the saved
// file (save dialog answered, template filled with its per-item queries,
// workbook written), at 10,000 active items with their validity records and
// about a million answers:
//   state     the installation-state listing ("ListagemDefEquip.xls")
//   problems  the listing of items with open problems ("EquipProbVistorias.xls")
// on SQLite and, when the TARNELO_TEST_PG_* variables name a server
// (source tools/pg-cluster.sh; pg_cluster_start), on PostgreSQL. Each figure is
// the median of three runs. The statements a run sends follow from the data
// (two, then two per active item; one, then one per item listed) and are
// counted by the server on PostgreSQL (pg_stat_database's committed
// transactions: every statement commits by itself).
//
//   build/bin/reports_listings [items]

#include "BenchDatabase.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "fixtures/Fixtures.h"
#include "logic/SchemaDescription.h"
#include "reports/GestaoRelatorios.h"
#include "widgets/Modal.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Statements the server committed in this database so far (PostgreSQL only):
// this session's counts are published first.
qint64 committed(db::Connection &connection, const QString &database)
{
    db::Query flush(&connection);
    flush.addSql(QStringLiteral("Select pg_stat_force_next_flush()"));
    flush.open();
    flush.close();
    db::Query q(&connection);
    q.addSql(QStringLiteral("Select xact_commit From pg_stat_database Where datname = :PAR_DB"));
    q.setText(QStringLiteral("PAR_DB"), database);
    q.open();
    return q.asInt(QStringLiteral("xact_commit"));
}

qint64 countOf(db::Connection &connection, const QString &statement)
{
    db::Query q(&connection);
    q.addSql(statement);
    q.open();
    return q.value(q.fieldNames().at(0)).toLongLong();
}

void run(const char *backend, db::Connection &connection, int items, const QString &pgDatabase)
{
    QTemporaryDir folder;
    fixtures::Spec spec;
    spec.seed = 2026;
    spec.equipmentPerInstallation = items;
    spec.inspectionsPerEquipment = 23.5;   // about a hundred answers per item
    spec.worksPerInstallation = 0;
    spec.photoEvery = 1000000;
    QElapsedTimer built;
    built.start();
    const fixtures::Summary made = fixtures::build(connection, spec);
    connection.setSchema(&tarneloSchema());
    std::printf("%s: %lld items, %lld validity records, %lld answers (%lld open) built in %.1f s\n", backend,
                made.equipment, made.validityRecords, made.answers, made.openProblems, built.elapsed() / 1000.0);

    WindowContext context;
    context.connection = &connection;
    context.installation = {1, QStringLiteral("Instalação 1")};
    context.files = {folder.path() + QLatin1Char('/'), QStringLiteral("/bin/true")};
    QDir().mkpath(folder.filePath(QStringLiteral("Relatorios")));
    const QDir templates(QCoreApplication::applicationDirPath() + QStringLiteral("/Relatorios"));
    for (const QString &t : templates.entryList({QStringLiteral("*.xls")}))
        QFile::copy(templates.filePath(t), folder.filePath(QStringLiteral("Relatorios/") + t));
    const QString saveAs = folder.filePath(QStringLiteral("listagem.xls"));
    modal::setPlayer([&](const modal::Prompt &prompt) -> QVariant {
        return prompt.kind == modal::Prompt::Kind::SaveFile ? QVariant(saveAs) : QVariant(1);
    });
    TFGestaoRelatorios window(context);

    const qint64 active =
        countOf(connection, QStringLiteral("Select Count(*) From Equip Where ApIdInstEq = 1 AND ActivoEq = 1"));
    const qint64 withProblems =
        countOf(connection,
                QStringLiteral("Select Count(*) From Equip Where ActivoEq = 1 AND ApIdInstEq = 1 AND IdRegEq IN "
                               "( Select DISTINCT ApEquipHis from Historial where SitParaResolv = 1 AND "
                               "DataHis >= DataUltVist )"));
    const struct {
        const char *name;
        void (TFGestaoRelatorios::*click)();
        qint64 statements;   // what the listing's loops send
    } listings[] = {
        {"state", &TFGestaoRelatorios::BtEquipamentosClick, 2 + 2 * active},
        {"problems", &TFGestaoRelatorios::BtVistoriasCProbClick, 1 + withProblems},
    };
    // What counting costs by itself, taken off each run's count.
    qint64 overhead = 0;
    if (!pgDatabase.isEmpty()) {
        const qint64 first = committed(connection, pgDatabase);
        overhead = committed(connection, pgDatabase) - first;
    }
    for (const auto &l : listings) {
        std::vector<double> seconds;
        qint64 counted = -1;
        for (int round = 0; round < 3; ++round) {
            const qint64 before = pgDatabase.isEmpty() ? 0 : committed(connection, pgDatabase);
            QElapsedTimer timer;
            timer.start();
            (window.*l.click)();
            seconds.push_back(timer.elapsed() / 1000.0);
            if (!pgDatabase.isEmpty())
                counted = committed(connection, pgDatabase) - before - overhead;
        }
        std::sort(seconds.begin(), seconds.end());
        std::printf("%s %-8s %6.2f s  (%.2f .. %.2f), %lld statements", backend, l.name, seconds[1], seconds.front(),
                    seconds.back(), l.statements);
        if (counted >= 0)
            std::printf(", %lld counted by the server", counted);
        std::printf(", file %.1f MB\n", QFileInfo(saveAs).size() / 1e6);
    }
    modal::setPlayer({});
}

}   // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int items = argc > 1 ? std::atoi(argv[1]) : 10000;
    for (const QString &backend : benchdb::backends()) {
        benchdb::BenchDatabase database(backend);
        run(qPrintable(backend), database.connection, items,
            database.pg ? database.pg->settings().database : QString());
    }
    return 0;
}
