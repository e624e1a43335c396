// The service tools at 100k equipment and 1M answers, on SQLite and on
// PostgreSQL (the server of TARNELO_TEST_PG_HOST, _PORT, _USER and _PASSWORD;
// left out when they are absent):
//   SyncLastInspections  BtSincrHistVst with two thirds of the stamps behind
//                        their newest answer (a third without any), reset
//                        before each run outside the timing;
//   SyncNothingToDo      the same once every stamp is up to date;
//   CorrectionsImport    (SQLite) BtImportarDadosGlobal over the listing of
//                        10,000 equipment, each row with a new floor: the
//                        screen's whole run, workbook opened, every row read,
//                        written and logged.
//
//   build/bin/service_tools [--benchmark_filter=...]

#include "BenchDatabase.h"
#include "admin/ParametrizarAplicacao.h"
#include "db/Connection.h"
#include "db/Script.h"
#include "logic/BulkInsert.h"
#include "logic/SchemaDescription.h"
#include "sitebuilder/SiteBuilder.h"
#include "widgets/Modal.h"
#include "widgets/WindowedLongRuns.h"
#include "xls/Workbook.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kEquipment = 100'000;
constexpr int kAnswersPerEquipment = 10;   // two inspections of five questions: 1M answers
constexpr int kImportedRows = 10'000;
const QDateTime kLast(QDate(2025, 3, 14), QTime(10, 30, 0, 250));

// The stamp equipment i has before the repair: none, its older inspection's,
// or later than both of its inspections.
QVariant stampBefore(int i, const QDateTime &seen)
{
    switch (i % 3) {
    case 0: return QVariant(QMetaType::fromType<QDateTime>());
    case 1: return seen.addDays(-30);
    default: return seen.addSecs(60);
    }
}

struct Bench : benchdb::BenchDatabase {
    QTemporaryDir output;   // the corrections workbook
    WindowedLongRuns runs;

    explicit Bench(const QString &backend) : BenchDatabase(backend)
    {
        benchdb::buildReferenceData(connection);
        fill();
    }

    void fill()
    {
        db::Transaction transaction(connection);
        BulkInsert equipment(connection, QStringLiteral("Equip"),
                             {QStringLiteral("ApIdInstEq"), QStringLiteral("ApTpEq"), QStringLiteral("ActivoEq"),
                              QStringLiteral("DataUltVist"), QStringLiteral("DesigEq"), QStringLiteral("CodEquip"),
                              QStringLiteral("Piso"), QStringLiteral("ApIdEqTroca"), QStringLiteral("IdPosPlanta"),
                              QStringLiteral("IdFicha"), QStringLiteral("CodFab")});
        for (int i = 1; i <= kEquipment; ++i)
            equipment.add({1, 1, 1, stampBefore(i, kLast.addSecs(-600LL * i)),
                           QStringLiteral("Corredor do piso %1, posto %2").arg(i % 7).arg(i),
                           QStringLiteral("EXT-%1").arg(i), QStringLiteral("P%1").arg(i % 7), 0, i, i % 10000,
                           QString::number(100000 + i)});
        equipment.flush();
        BulkInsert answers(connection, QStringLiteral("Historial"),
                           {QStringLiteral("ApIdInstHis"), QStringLiteral("ApEquipHis"), QStringLiteral("ApQuestaoHis"),
                            QStringLiteral("DataHis"), QStringLiteral("Resposta"), QStringLiteral("SitParaResolv")});
        for (int i = 1; i <= kEquipment; ++i) {
            const QDateTime seen = kLast.addSecs(-600LL * i);
            for (int a = 0; a < kAnswersPerEquipment; ++a)
                answers.add({1, i, 1 + a % (kAnswersPerEquipment / 2),
                             a < kAnswersPerEquipment / 2 ? seen : seen.addDays(-30), 1 + (i + a) % 3, 0});
        }
        answers.flush();
        transaction.commit();
    }

    // Every stamp as fill() wrote it.
    void resetStamps()
    {
        db::runAll(connection,
                   {QStringLiteral("UPDATE Equip SET DataUltVist = NULL WHERE IdRegEq % 3 = 0"),
                    QStringLiteral("UPDATE Equip SET DataUltVist = (SELECT MIN(DataHis) FROM Historial "
                                   "WHERE ApEquipHis = Equip.IdRegEq) WHERE IdRegEq % 3 = 1")});
    }

    TFParametrizarAplicacao *screen()
    {
        WindowContext context;
        context.connection = &connection;
        context.installation = {1, QStringLiteral("Instalação 1")};
        context.serviceMode = true;
        context.longRuns = &runs;
        return new TFParametrizarAplicacao(context, QStringLiteral("2580"));
    }
};

benchdb::PerBackend<Bench> benches([](const Bench &) { return QStringLiteral("100,000 equipment, 1M answers"); });

// The user's part: every message box is acknowledged, the file chooser answers this file.
QString chosenFile;

void SyncLastInspections(benchmark::State &state, const QString &backend)
{
    Bench &b = benches(backend);
    std::unique_ptr<TFParametrizarAplicacao> w(b.screen());
    for (auto _ : state) {
        state.PauseTiming();
        b.resetStamps();
        state.ResumeTiming();
        w->BtSincrHistVstClick();
    }
}

void SyncNothingToDo(benchmark::State &state, const QString &backend)
{
    Bench &b = benches(backend);
    std::unique_ptr<TFParametrizarAplicacao> w(b.screen());
    w->BtSincrHistVstClick();
    for (auto _ : state)
        w->BtSincrHistVstClick();
}

// The listing of the first kImportedRows equipment, each on a floor of its own.
QString correctedListing(const QString &folder)
{
    xls::Workbook book;
    book.open(QDir(QCoreApplication::applicationDirPath())
                  .filePath(QStringLiteral("Relatorios/ListagemDefEquip.xls"))
                  .toStdString());
    book.setActiveSheet(1);
    for (int i = 1; i <= kImportedRows; ++i) {
        const int row = 5 + i;
        book.setCellInteger(row, 1, i);
        book.setCellText(row, 4, QStringLiteral("EXT-%1").arg(i).toStdString());
        book.setCellText(row, 5, QStringLiteral("N%1").arg(i % 100).toStdString());
        book.setCellText(row, 6, QStringLiteral("Corredor do piso %1, posto %2").arg(i % 7).arg(i).toStdString());
        book.setCellInteger(row, 9, i);
        book.setCellInteger(row, 10, i % 10000);
        book.setCellText(row, 11, QString::number(100000 + i).toStdString());
    }
    const QString path = QDir(folder).filePath(QStringLiteral("corrigido.xls"));
    book.save(path.toStdString());
    return path;
}

void CorrectionsImport(benchmark::State &state, const QString &backend)
{
    Bench &b = benches(backend);
    chosenFile = correctedListing(b.output.path());
    int logged = 0;
    for (auto _ : state) {
        state.PauseTiming();
        db::runAll(b.connection,
                   {QStringLiteral("UPDATE Equip SET Piso = 'P0' WHERE IdRegEq <= %1").arg(kImportedRows)});
        std::unique_ptr<TFParametrizarAplicacao> w(b.screen());
        w->EdLinhaFim->setValue(kImportedRows + 5);
        state.ResumeTiming();
        w->BtImportarDadosGlobalClick();
        state.PauseTiming();
        logged = w->MemHist->blockCount();
        state.ResumeTiming();
    }
    state.counters["rows"] = kImportedRows;
    state.counters["logged"] = logged;
}

}   // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    modal::setPlayer([](const modal::Prompt &prompt) -> QVariant {
        return prompt.kind == modal::Prompt::Kind::OpenFile ? QVariant(chosenFile) : QVariant(int(modal::OK));
    });
    for (const QString &backend : benchdb::backends()) {
        const std::string n = backend.toStdString();
        benchmark::RegisterBenchmark(("SyncLastInspections/" + n).c_str(), SyncLastInspections, backend)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("SyncNothingToDo/" + n).c_str(), SyncNothingToDo, backend)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("CorrectionsImport/SQLite", CorrectionsImport, QStringLiteral("SQLite"))
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    benches.clear();
    return 0;
}
