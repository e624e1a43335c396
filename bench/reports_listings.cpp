// The reports window's listings that read per level, from the button to the
// saved file (save dialog answered, template filled, workbook written), each
// against its floor: one statement that returns the same rows, opened and
// read field by field through the same data layer:
//   state     the installation-state listing ("ListagemDefEquip.xls"); floor:
//             the active items with their type and open-problem mark
//   problems  the items with open problems ("EquipProbVistorias.xls"); floor:
//             those items joined with the open questions of their last inspection
//   forms     the forms with their routes and route equipment
//             ("ListagemVistorias.xls"); floor: the three levels joined
// on SQLite and, when the TARNELO_TEST_PG_* variables name a server
// (source tools/pg-cluster.sh; pg_cluster_start), on PostgreSQL, at each size
// given (active items about 96% of them, about a hundred answers per item,
// 10 forms of 20 routes). The two sides alternate in each round; the figures
// are min / median / max over the rounds, wall time and the process's CPU
// time, and the ratios listing / floor of each round (wall and CPU; on
// PostgreSQL the CPU leaves the server's work out). The statements a run
// sends are counted by the data layer and, on PostgreSQL, by the server too
// (pg_stat_database's committed transactions: a listing's statements read in one).
// The database is analysed (on PostgreSQL vacuumed too) before anything is
// timed, as a server's autovacuum leaves it.
//
//   build/bin/reports_listings [--rounds N] [--only state|problems|forms] [items ...]
// (default: 3 rounds, every listing, 1000 and 10000 items)

#include "BenchDatabase.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "logic/SchemaDescription.h"
#include "reports/GestaoRelatorios.h"
#include "sitebuilder/SiteBuilder.h"
#include "widgets/Modal.h"
#include "widgets/WindowedLongRuns.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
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

// The open-problems condition of the listings, on the outer Equip row.
const QString kOpenProblem = QStringLiteral("EXISTS ( Select ApEquipHis from Historial where ApEquipHis = IdRegEq "
                                            "AND SitParaResolv = 1 AND DataHis >= DataUltVist )");

const QString kStateFloor =
    QStringLiteral("Select IdRegEq, NomeTpEq, DataUltVist, CodEquip, Piso, DesigEq, IdPosPlanta, IdFicha, CodFab, "
                   "CASE WHEN %1 THEN 1 ELSE 0 END AS VST From Equip, TpEquip "
                   "Where ActivoEq = 1 AND ApIdInstEq = 1 AND IdRegTpEq = ApTpEq "
                   "Order By UPPER(PISO), ApTpEq, CodEquip")
        .arg(kOpenProblem);
const QString kProblemsFloor =
    QStringLiteral("Select IdRegEq, DataUltVist, CodEquip, Piso, DesigEq, CodFab, IdPosPlanta, Questao "
                   "From Equip LEFT JOIN Historial "
                   "ON ApEquipHis = IdRegEq AND DataHis = DataUltVist AND SitParaResolv = 1 "
                   "LEFT JOIN Questoes ON IdRegQst = ApQuestaoHis "
                   "Where ActivoEq = 1 AND ApIdInstEq = 1 AND %1 "
                   "Order By ApTpEq, UPPER(Piso), IdRegEq, IdRegHis")
        .arg(kOpenProblem);
const QString kFormsFloor = QStringLiteral(
    "Select IdRegVst, DesigVst, IdRegRt, DesigRot, IdRegEq, CodEquip, Piso, DesigEq, DataUltVist, IdFicha, "
    "CodFab, IdPosPlanta, Obs From VistForm "
    "LEFT JOIN Roteiro ON ApIdVistRt = IdRegVst AND ActivoRt = 1 "
    "LEFT JOIN (EquipRot JOIN Equip ON IdRegEq = ApIdEqER AND ActivoEq = 1) ON ApIdRotER = IdRegRt "
    "Where ActivaVst = 1 AND ApIdInstVst = 1 Order By PosVF, IdRegVst, Pos, IdRegRt, PosER, IdRegER");

// Opens `statement` and reads every field of every row, as a listing reads
// what it writes; returns the rows and, when `markField` is named, how many
// hold 1 there.
[[gnu::noinline]] std::pair<int, int> readFloor(db::Connection &connection, const QString &statement,
                                                const QString &markField)
{
    db::Query q(&connection);
    q.addSql(statement);
    q.open();
    const QStringList fields = q.fieldNames();
    int marks = 0;
    for (int row = 0; row < q.recordCount(); ++row)
        for (const QString &field : fields) {
            const QVariant value = q.value(row, field);
            if (field.compare(markField, Qt::CaseInsensitive) == 0 && value.toInt() == 1)
                ++marks;
        }
    return {q.recordCount(), marks};
}

struct Figures {
    std::vector<double> wall, cpu;
    void add(double w, double c)
    {
        wall.push_back(w);
        cpu.push_back(c);
    }
};

double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Min / median / max of `values`, in milliseconds or as ratios.
QString spread(std::vector<double> values, double scale, const char *format)
{
    std::sort(values.begin(), values.end());
    const auto one = [&](double v) { return QString::asprintf(format, v * scale); };
    return one(values.front()) + QStringLiteral(" / ") + one(values[values.size() / 2]) + QStringLiteral(" / ")
        + one(values.back());
}

// Times `work` once, adding its wall and CPU seconds to `into`.
template<class Work>
void timed(Figures &into, Work &&work)
{
    QElapsedTimer wall;
    const double cpu = cpuSeconds();
    wall.start();
    work();
    into.add(double(wall.nsecsElapsed()) / 1e9, cpuSeconds() - cpu);
}

void run(const char *backend, db::Connection &connection, int items, int rounds, const QByteArray &only,
         const QString &pgDatabase)
{
    QTemporaryDir folder;
    sitebuilder::Spec spec;
    spec.seed = 2026;
    spec.equipmentPerInstallation = items;
    spec.inspectionsPerEquipment = 23.5;   // about a hundred answers per item
    spec.formsPerInstallation = 10;
    spec.routesPerForm = 20;
    spec.worksPerInstallation = 0;
    spec.photoEvery = 1000000;
    QElapsedTimer built;
    built.start();
    const sitebuilder::Summary made = sitebuilder::build(connection, spec);
    connection.setSchema(&tarneloSchema());
    // The tables as a server's autovacuum leaves them, analysed and, on
    // PostgreSQL, vacuumed (its visibility map lets an index answer alone):
    // the statements are planned as on a site in use, not for new tables.
    // Sent as it is: a vacuum runs in no transaction.
    connection.run(pgDatabase.isEmpty() ? QStringLiteral("ANALYZE") : QStringLiteral("VACUUM ANALYZE"));
    std::printf("%s: %lld items, %lld validity records, %lld route entries, %lld answers (%lld open) built in %.1f s\n",
                backend, made.equipment, made.validityRecords, made.routeEntries, made.answers, made.openProblems,
                built.elapsed() / 1000.0);

    WindowedLongRuns runs;
    WindowContext context;
    context.connection = &connection;
    context.installation = {1, QStringLiteral("Instalação 1")};
    context.files = {folder.path() + QLatin1Char('/'), QStringLiteral("/bin/true")};
    context.longRuns = &runs;
    QDir().mkpath(folder.filePath(QStringLiteral("Relatorios")));
    const QDir templates(QCoreApplication::applicationDirPath() + QStringLiteral("/Relatorios"));
    for (const QString &t : templates.entryList({QStringLiteral("*.xls")}))
        QFile::copy(templates.filePath(t), folder.filePath(QStringLiteral("Relatorios/") + t));
    const QString saveAs = folder.filePath(QStringLiteral("listagem.xls"));
    modal::setPlayer([&](const modal::Prompt &prompt) -> QVariant {
        return prompt.kind == modal::Prompt::Kind::SaveFile ? QVariant(saveAs) : QVariant(1);
    });
    TFGestaoRelatorios window(context);

    const struct {
        const char *name;
        void (TFGestaoRelatorios::*click)();
        const QString &floor;
        QString markField;
    } listings[] = {
        {"state", &TFGestaoRelatorios::BtEquipamentosClick, kStateFloor, QStringLiteral("VST")},
        {"problems", &TFGestaoRelatorios::BtVistoriasCProbClick, kProblemsFloor, {}},
        {"forms", &TFGestaoRelatorios::BtRelatVistoriasClick, kFormsFloor, {}},
    };
    // What counting costs by itself, taken off each run's count, once its
    // statements are prepared (a statement's first preparation commits too).
    qint64 overhead = 0;
    if (!pgDatabase.isEmpty()) {
        committed(connection, pgDatabase);
        const qint64 first = committed(connection, pgDatabase);
        overhead = committed(connection, pgDatabase) - first;
    }
    for (const auto &l : listings) {
        if (!only.isEmpty() && only != l.name)
            continue;
        Figures listing, floor;
        std::vector<double> ratios, cpuRatios;
        qint64 sent = 0, counted = -1;
        std::pair<int, int> floorRows;
        for (int round = 0; round < rounds; ++round) {
            const auto runFloor = [&] {
                timed(floor, [&] { floorRows = readFloor(connection, l.floor, l.markField); });
            };
            const auto runListing = [&] {
                const qint64 serverBefore = pgDatabase.isEmpty() ? 0 : committed(connection, pgDatabase);
                const qint64 before = connection.statementsSent();
                timed(listing, [&] { (window.*l.click)(); });
                sent = connection.statementsSent() - before;
                if (!pgDatabase.isEmpty())
                    counted = committed(connection, pgDatabase) - serverBefore - overhead;
            };
            if (round % 2 == 0) {
                runFloor();
                runListing();
            } else {
                runListing();
                runFloor();
            }
            ratios.push_back(listing.wall.back() / floor.wall.back());
            cpuRatios.push_back(listing.cpu.back() / floor.cpu.back());
        }
        std::printf("%s %d %-8s listing %s ms (CPU %s), floor %s ms (CPU %s), listing/floor %s (CPU %s); "
                    "%lld statements sent",
                    backend, items, l.name, qPrintable(spread(listing.wall, 1e3, "%.1f")),
                    qPrintable(spread(listing.cpu, 1e3, "%.1f")), qPrintable(spread(floor.wall, 1e3, "%.1f")),
                    qPrintable(spread(floor.cpu, 1e3, "%.1f")), qPrintable(spread(ratios, 1, "%.2f")),
                    qPrintable(spread(cpuRatios, 1, "%.2f")), sent);
        if (counted >= 0)
            std::printf(" (%lld counted by the server)", counted);
        std::printf("; floor %d rows", floorRows.first);
        if (!l.markField.isEmpty())
            std::printf(", %d marks", floorRows.second);
        std::printf("; file %.1f MB\n", QFileInfo(saveAs).size() / 1e6);
        std::fflush(stdout);
    }
    modal::setPlayer({});
}

}   // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The time zone as the program sets it (app/main.cpp): without TZ glibc
    // looks at /etc/localtime again for every local moment made.
    if (qEnvironmentVariableIsEmpty("TZ") && QFile::exists(QStringLiteral("/etc/localtime")))
        qputenv("TZ", ":/etc/localtime");
    QApplication app(argc, argv);
    int rounds = 3;
    QByteArray only;
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--rounds" && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
        else if (QByteArray(argv[i]) == "--only" && i + 1 < argc)
            only = argv[++i];
        else
            sizes.push_back(std::atoi(argv[i]));
    }
    if (sizes.empty())
        sizes = {1000, 10000};
    for (const int items : sizes)
        for (const QString &backend : benchdb::backends()) {
            benchdb::BenchDatabase database(backend);
            run(qPrintable(backend), database.connection, items, rounds, only,
                database.pg ? database.pg->settings().database : QString());
        }
    return 0;
}
