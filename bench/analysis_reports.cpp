// The reports window's three analyses at 100k equipment, about 1M equipment
// answers and 100k works answers spread over a year, all in one installation,
// on SQLite and on PostgreSQL (the server of TARNELO_TEST_PG_*; left out when
// absent):
//   Report/<analysis>  the analysis from its first count to the saved file
//                      (template opened, every count run, cells written, saved);
//   Floor/<analysis>   the same figures from one hand-written grouped statement,
//                      its rows read: what the database needs at the least.
// Goal: each report within 3 times its floor and under 2 s on SQLite.
//
//   build/bin/analysis_reports [--benchmark_filter=...]

#include "BenchDatabase.h"
#include "db/Query.h"
#include "logic/SchemaDescription.h"
#include "logic/WorkbookPath.h"
#include "reports/GestaoRelatorios.h"
#include "reports/logic/AnalysisMonths.h"
#include "reports/logic/AnalysisSafetyMonth.h"
#include "reports/logic/AnalysisSafetyYear.h"
#include "reports/logic/AnalysisWorksYear.h"
#include "sitebuilder/SiteBuilder.h"
#include "xls/Workbook.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <iostream>
#include <map>
#include <memory>

namespace {

// The fixed moment both sides share: the site builder's last day is its date and each Report's
// clock returns it, so the analyses and the Floor statements cover the same months as the data
// made.
const QDateTime kNow(QDate(2025, 6, 15), QTime(12, 0));

// Built once per backend on first use: the base opens the connection first, then the constructor
// fills it with 100k equipment in installation 1 and records what was made for the build message.
struct Bench : benchdb::BenchDatabase {
    QString summary;
    QTemporaryDir output;   // the saved reports

    explicit Bench(const QString &backend) : BenchDatabase(backend)
    {
        sitebuilder::Spec spec;
        spec.seed = 2025;
        spec.equipmentPerInstallation = 100'000;
        spec.inspectionsPerEquipment = 2.35;   // about ten answers per equipment
        spec.formsPerInstallation = 0;
        spec.worksPerInstallation = 1'000;
        spec.inspectionsPerWork = 14;   // nine answers each
        spec.photoEvery = 1'000'000;
        spec.days = 365;
        spec.lastDay = kNow.date();
        const sitebuilder::Summary made = sitebuilder::build(connection, spec);
        connection.setSchema(&tarneloSchema());
        summary = QStringLiteral("%1 equipment, %2 answers, %3 works answers, %4 validity records")
                      .arg(made.equipment)
                      .arg(made.answers)
                      .arg(made.worksAnswers)
                      .arg(made.validityRecords);
    }
};

// The benches of this program, made when Report or Floor first asks for a backend and freed by
// bench.clear() at the end of main, while the application object still exists; the lambda supplies
// the summary printed with the build time.
benchdb::PerBackend<Bench> bench([](const Bench &b) { return b.summary; });

using Analysis = void (*)(xls::Workbook &, const analyses::AnalysisRun &);

// One analysis as it is measured twice: the report code with its template file name, and the
// builder of its Floor statement, which takes whether the backend is SQLite.
struct Member {
    const char *name;
    Analysis analysis;
    const char *templateFile;
    QString (*floor)(bool sqlite);
};

// A moment written into the floor's text as each database compares it.
QString moment(bool sqlite, const QDateTime &at)
{
    // On SQLite the moment is a quoted text, on PostgreSQL a typed TIMESTAMP literal; kNow gives
    // '2025-06-15 12:00:00.000' or TIMESTAMP '2025-06-15 12:00:00.000'.
    const QString text = at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    return sqlite ? QStringLiteral("'%1'").arg(text) : QStringLiteral("TIMESTAMP '%1'").arg(text);
}

// WITH name(k, ini, fim) AS (VALUES ...): the windows as a table.
template<class Windows>
QString windowTable(bool sqlite, const QString &name, const Windows &windows)
{
    // k numbers the windows from 1 in the order given and is what the statements group by; two
    // windows give "m(k, ini, fim) AS (VALUES (1, a, b), (2, c, d))".
    QStringList rows;
    int k = 0;
    for (const auto &[start, end] : windows)
        rows << QStringLiteral("(%1, %2, %3)").arg(++k).arg(moment(sqlite, start), moment(sqlite, end));
    return QStringLiteral("%1(k, ini, fim) AS (VALUES %2)").arg(name, rows.join(QStringLiteral(", ")));
}

// Turns the analysis' month objects into start and end pairs, the form windowTable takes; it needs
// only start() and end() of each.
template<class Months>
std::vector<std::pair<QDateTime, QDateTime>> windowsOf(const Months &months)
{
    std::vector<std::pair<QDateTime, QDateTime>> out;
    for (const auto &m : months)
        out.emplace_back(m.start(), m.end());
    return out;
}

// Three parts joined by UNION ALL, the first column telling them apart: answers and those to be
// resolved per month (the LEFT JOIN keeps a month with none, counted 0), works overlapping each
// month, and the to-be-resolved answers per question from the start of the first window to the end
// of the last.
QString worksFloor(bool sqlite)
{
    const auto months = analyses::pastMonths<analyses::TMesAnaliseObras>(kNow.date(), TFGestaoRelatorios::cMeses);
    return QStringLiteral(
               "WITH %1 "
               "SELECT 1, m.k, count(h.ApIdInstHisObr), sum(CASE WHEN h.SitParaResolvObr = 1 THEN 1 ELSE 0 END) "
               "FROM m LEFT JOIN HistorialObr h ON h.ApIdInstHisObr = 1 AND h.DataHisObr >= m.ini AND h.DataHisObr <= "
               "m.fim "
               "GROUP BY m.k "
               "UNION ALL SELECT 2, m.k, count(o.IdRegObr), 0 FROM m LEFT JOIN Obras o ON o.ApIdInstObr = 1 "
               "AND o.DataInicio <= m.fim AND o.DataFim >= m.ini GROUP BY m.k "
               "UNION ALL SELECT 3, ApQuestaoHisObr, count(*), 0 FROM HistorialObr WHERE SitParaResolvObr = 1 "
               "AND ApIdInstHisObr = 1 AND DataHisObr >= %2 AND DataHisObr <= %3 GROUP BY ApQuestaoHisObr")
        .arg(windowTable(sqlite, QStringLiteral("m"), windowsOf(months)), moment(sqlite, months.front().start()),
             moment(sqlite, months.back().end()));
}

// Five parts: answers per past month; active equipment per type up to 8; validity records per type
// with those dated before now and before a month ago; equipment last visited in each past month
// per type; validity dates falling in each coming month per type. With kNow the month-ago limit is
// 2025-05-16 23:59:59.099.
QString safetyYearFloor(bool sqlite)
{
    const auto past = analyses::pastMonths<analyses::TMesAnaliseSeg>(kNow.date(), TFGestaoRelatorios::cMeses);
    const auto next = analyses::nextMonths(kNow.date(), TFGestaoRelatorios::cMeses);
    const QString now = moment(sqlite, kNow);
    const QString monthAgo = moment(sqlite, QDateTime(kNow.date().addDays(-30), QTime(23, 59, 59, 99)));
    return QStringLiteral(
               "WITH %1, %2 "
               "SELECT 1, m.k, 0, count(h.ApIdInstHis), sum(CASE WHEN h.SitParaResolv = 1 THEN 1 ELSE 0 END), 0 "
               "FROM m LEFT JOIN Historial h ON h.ApIdInstHis = 1 AND h.DataHis >= m.ini AND h.DataHis <= m.fim "
               "GROUP BY m.k "
               "UNION ALL SELECT 2, 0, ApTpEq, count(*), 0, 0 FROM Equip WHERE ActivoEq = 1 AND ApIdInstEq = 1 "
               "AND ApTpEq <= 8 GROUP BY ApTpEq "
               "UNION ALL SELECT 3, 0, e.ApTpEq, count(*), sum(CASE WHEN v.DataValidade < %3 THEN 1 ELSE 0 END), "
               "sum(CASE WHEN v.DataValidade < %4 THEN 1 ELSE 0 END) FROM Equip e, EquipProcVal v "
               "WHERE e.ActivoEq = 1 AND e.ApIdInstEq = 1 AND e.ApTpEq <= 8 AND e.IdRegEq = v.ApEqVal GROUP BY "
               "e.ApTpEq "
               "UNION ALL SELECT 4, m.k, e.ApTpEq, count(*), 0, 0 FROM m, Equip e WHERE e.ActivoEq = 1 "
               "AND e.ApIdInstEq = 1 AND e.ApTpEq <= 8 AND e.DataUltVist >= m.ini AND e.DataUltVist <= m.fim "
               "GROUP BY m.k, e.ApTpEq "
               "UNION ALL SELECT 5, n.k, e.ApTpEq, count(*), 0, 0 FROM n, EquipProcVal v, Equip e "
               "WHERE v.ApIdInstVal = 1 AND v.DataValidade >= n.ini AND v.DataValidade <= n.fim "
               "AND e.IdRegEq = v.ApEqVal AND e.ActivoEq = 1 AND e.ApTpEq <= 8 GROUP BY n.k, e.ApTpEq")
        .arg(windowTable(sqlite, QStringLiteral("m"), windowsOf(past)),
             windowTable(sqlite, QStringLiteral("n"), windowsOf(next)), now, monthAgo);
}

// Day windows from 2025-06-15 back to 2025-05-16. The CASE gives a question the first type whose
// last question is at or above it, so the ten types must be listed with rising last questions;
// each day and type counts distinct answer moments among questions 1 to 45.
QString safetyMonthFloor(bool sqlite)
{
    std::vector<std::pair<QDateTime, QDateTime>> days;
    for (int i = 0; i < 31; ++i) {
        const QDate day = kNow.date().addDays(-i);
        days.emplace_back(QDateTime(day, QTime(0, 0)), QDateTime(day, QTime(23, 59, 59, 99)));
    }
    QString type = QStringLiteral("CASE");
    for (int t = 0; t < 10; ++t)
        type += QStringLiteral(" WHEN h.ApQuestaoHis <= %1 THEN %2").arg(analyses::kTypeQuestions[t].last).arg(t + 1);
    type += QStringLiteral(" END");
    return QStringLiteral("WITH %1 SELECT d.k, %2, count(DISTINCT h.DataHis) FROM d, Historial h "
                          "WHERE h.ApIdInstHis = 1 AND h.ApQuestaoHis >= 1 AND h.ApQuestaoHis <= 45 "
                          "AND h.DataHis >= d.ini AND h.DataHis <= d.fim GROUP BY d.k, %2")
        .arg(windowTable(sqlite, QStringLiteral("d"), days), type);
}

// Each member becomes one Report and one Floor case per backend in main.
const Member kMembers[] = {
    {"WorksYear", analyses::analyseWorksYear, analyses::kWorksYearTemplate, worksFloor},
    {"SafetyYear", analyses::analyseSafetyYear, analyses::kSafetyYearTemplate, safetyYearFloor},
    {"SafetyMonth", analyses::analyseSafetyMonth, analyses::kSafetyMonthTemplate, safetyMonthFloor},
};

// Wires the analysis to the bench: both queries share its connection, the installation is 1, the
// clock is fixed at kNow, progress only counts calls and cancelling never happens. Each iteration
// reopens the template from the program's Relatorios folder and saves over the same file, so every
// round starts from the unfilled template.
void Report(benchmark::State &state, const QString &backend, const Member &member)
{
    Bench &b = bench(backend);
    db::Query graf(&b.connection);
    db::Query quest(&b.connection);
    analyses::AnalysisRun run;
    run.MSGraf = &graf;
    run.MSQuest = &quest;
    run.installationId = [] { return 1; };
    run.installationName = QStringLiteral("Instalação 1");
    run.cMeses = TFGestaoRelatorios::cMeses;
    run.clock = [] { return kNow; };
    int counts = 0;
    run.progress = [&counts](const QString &) { ++counts; };
    run.cancelled = [] { return false; };
    const QString templateFile = QCoreApplication::applicationDirPath() + QStringLiteral("/Relatorios/")
        + QString::fromLatin1(member.templateFile);
    const QString saved = b.output.filePath(QString::fromLatin1(member.name) + QStringLiteral(".xls"));
    for (auto _ : state) {
        xls::Workbook book;
        book.open(workbookPath(templateFile));
        book.setActiveSheet(1);
        member.analysis(book, run);
        book.setActiveSheet(1);
        book.save(workbookPath(saved));
    }
}

// The statement text is built once, outside the loop; each iteration opens it, takes its record
// count and closes it, and the last count is reported as "rows".
void Floor(benchmark::State &state, const QString &backend, const Member &member)
{
    Bench &b = bench(backend);
    db::Query query(&b.connection);
    query.addSql(member.floor(backend == QLatin1String("SQLite")));
    int rows = 0;
    for (auto _ : state) {
        query.open();
        rows = query.recordCount();
        query.close();
    }
    state.counters["rows"] = rows;
}

}   // namespace

// Registers two cases per member and backend, named as "Report/WorksYear/SQLite", each timed in
// milliseconds for at least 2 s.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);   // database drivers are plugins
    for (const QString &backend : benchdb::backends()) {
        for (const Member &member : kMembers) {
            const std::string n = std::string(member.name) + "/" + backend.toStdString();
            benchmark::RegisterBenchmark(("Report/" + n).c_str(), Report, backend, member)
                ->Unit(benchmark::kMillisecond)
                ->MinTime(2.0);
            benchmark::RegisterBenchmark(("Floor/" + n).c_str(), Floor, backend, member)
                ->Unit(benchmark::kMillisecond)
                ->MinTime(2.0);
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Frees the benches, and so their connections and throw-away databases, before the application
    // object goes at return.
    bench.clear();
    return 0;
}
