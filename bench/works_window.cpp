// The works window at 10,000 works and 1M works answers (about eleven
// inspections of the nine works questions per work), on SQLite and on
// PostgreSQL (the server of TARNELO_TEST_PG_*; left out when it is not named):
//   Refresh   the list rebuilt and reopened, its grid model reset, the answers
//             and remarks of the current work shown (RefrescarObras);
//   Move      one move in the list: the answers statement of the new current
//             work, the grid and the remarks filled from it;
//   Listing   the works listing of the 10,000 works, from the open list to the
//             saved file (template opened, a model-row copy filled per work, the
//             list put back on its work, the workbook written).
// The listing of the last run stays in $TMPDIR/tarnelo-bench-workbooks.
//
//   build/bin/works_window [--benchmark_filter=...]

#include "BenchDatabase.h"
#include "db/Query.h"
#include "logic/BulkInsert.h"
#include "logic/SchemaDescription.h"
#include "sitebuilder/SiteBuilder.h"
#include "widgets/Modal.h"
#include "widgets/WindowedLongRuns.h"
#include "works/Obras.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>
#include <map>

namespace {

constexpr int kWorks = 10'000;
constexpr int kAnswersPerWork = 100;   // 1M answers

struct Bench : benchdb::BenchDatabase {
    QString out = QDir::temp().filePath(QStringLiteral("tarnelo-bench-workbooks"));
    QString saveAs;
    WindowedLongRuns runs;
    TFObras *window = nullptr;

    explicit Bench(const QString &backend) : BenchDatabase(backend)
    {
        fill();
        WindowContext context;
        context.connection = &connection;
        context.installation = {1, QStringLiteral("Instalação 1")};
        context.files = {folder ? folder->path() + QLatin1Char('/') : QDir::tempPath() + QLatin1Char('/'),
                         QStringLiteral("/bin/true")};
        context.longRuns = &runs;
        QDir().mkpath(context.files.folder + QStringLiteral("Relatorios"));
        const QDir templates(QCoreApplication::applicationDirPath() + QStringLiteral("/Relatorios"));
        QFile::copy(templates.filePath(QStringLiteral("ListagemObras.xls")),
                    context.files.folder + QStringLiteral("Relatorios/ListagemObras.xls"));
        QDir().mkpath(out);
        saveAs = QDir(out).filePath(QStringLiteral("listagem-obras-%1.xls").arg(backend));
        modal::setPlayer([this](const modal::Prompt &prompt) -> QVariant {
            return prompt.kind == modal::Prompt::Kind::SaveFile ? QVariant(saveAs) : QVariant(1);
        });
        window = new TFObras(context);
    }
    ~Bench()
    {
        delete window;
        modal::setPlayer({});
    }

    void fill()
    {
        benchdb::buildReferenceData(connection);
        const QDateTime last(QDate(2026, 12, 1), QTime(10, 30, 0, 250));
        connection.beginTransaction();
        BulkInsert works(connection, QStringLiteral("Obras"),
                         {QStringLiteral("ApIdInstObr"), QStringLiteral("DataInicio"), QStringLiteral("DataFim"),
                          QStringLiteral("DataUltVist"), QStringLiteral("NomeObr"), QStringLiteral("Piso"),
                          QStringLiteral("ActivaObr"), QStringLiteral("ObsObr")});
        for (int i = 1; i <= kWorks; ++i)
            works.add({1, last.addDays(-200 - i % 50), last.addDays(30 + i % 90), last.addSecs(-600LL * i),
                       QStringLiteral("Loja %1, remodelação do piso %2").arg(i).arg(i % 7),
                       QStringLiteral("P%1").arg(i % 7), 1, QStringLiteral("nota %1\r\nsegunda linha").arg(i)});
        works.flush();
        BulkInsert answers(connection, QStringLiteral("HistorialObr"),
                           {QStringLiteral("ApIdInstHisObr"), QStringLiteral("ApObra"),
                            QStringLiteral("ApQuestaoHisObr"), QStringLiteral("DataHisObr"),
                            QStringLiteral("RespostaObr"), QStringLiteral("RespTxtObr"), QStringLiteral("IdUtilizObr"),
                            QStringLiteral("SitParaResolvObr")});
        for (int i = 1; i <= kWorks; ++i) {
            const QDateTime seen = last.addSecs(-600LL * i);
            for (int a = 0; a < kAnswersPerWork; ++a)
                answers.add({1, i, 1 + a % 9, seen.addDays(-7 * (a / 9)), 1 + (i + a) % 3, QString(),
                             QStringLiteral("bombeiro %1").arg(i % 50), 0});
        }
        answers.flush();
        connection.commit();
    }
};

benchdb::PerBackend<Bench> bench([](const Bench &b) {
    return QStringLiteral("%1 works listed").arg(b.window->MSQObras.recordCount());
});

void Refresh(benchmark::State &state, const QString &backend)
{
    Bench &b = bench(backend);
    benchdb::measureRefresh(
        state, [&b] { b.window->RefrescarObras(); }, b.window->MSQObras);
}

void Move(benchmark::State &state, const QString &backend)
{
    Bench &b = bench(backend);
    benchdb::measureMoves(state, b.window->MSQObras, b.window->SGQuestoes->sheet().rowCount() - 1);
}

void Listing(benchmark::State &state, const QString &backend)
{
    Bench &b = bench(backend);
    for (auto _ : state)
        b.window->BtExpPrinterPntLidosClick();
    const int records = b.window->MSQObras.recordCount();
    state.counters["records"] = records;
    state.counters["per_record"] =
        benchmark::Counter(records, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["file_MB"] = double(QFileInfo(b.saveAs).size()) / 1e6;
}

}   // namespace

int main(int argc, char **argv)
{
    return benchdb::runPerBackend(argc, argv, {{"Refresh", Refresh}, {"Move", Move}, {"Listing", Listing}},
                                  [] { bench.clear(); });
}
