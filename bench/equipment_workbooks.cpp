// The equipment window's heavy workbooks, on SQLite:
//   Listing/N     the equipment listing of N extinguishers (10,000 and 50,000),
//                 from the open list to the saved file (template opened, N
//                 model-row copies filled, the list put back, the workbook
//                 written); per_record is the time of one record, flat when
//                 the export is linear;
//   PhotoReport30 the photo report of one extinguisher with 30 photographs of
//                 1600 x 1200 pixels (photos_MB in all): questions, each photo
//                 decoded, written to the scratch file, read back and placed;
//                 peak_MB is the process's peak resident memory during the run.
// The workbooks of the last run stay in $TMPDIR/tarnelo-bench-workbooks for a look.
//
//   build/bin/equipment_workbooks [--benchmark_filter=...] [--benchmark_repetitions=N]

#include "BenchDatabase.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "equipment/Extintores.h"
#include "equipment/logic/EquipWorkbooks.h"
#include "logic/BulkInsert.h"
#include "logic/SchemaDescription.h"
#include "sitebuilder/SiteBuilder.h"
#include "widgets/Modal.h"
#include "widgets/OneRecordReport.h"
#include "widgets/WindowedLongRuns.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kPhotos = 30;

// A photograph-like JPEG: gradients and noise, so it compresses like a picture.
QByteArray photograph(int variant)
{
    QImage image(1600, 1200, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 1600, 1200);
    sky.setColorAt(0, QColor::fromHsv((variant * 37) % 360, 120, 230));
    sky.setColorAt(1, QColor::fromHsv((variant * 37 + 180) % 360, 200, 90));
    painter.fillRect(image.rect(), sky);
    QRandomGenerator random{quint32(variant)};
    for (int k = 0; k < 400; ++k)
        painter.fillRect(int(random.bounded(1600)), int(random.bounded(1200)), int(random.bounded(120)),
                         int(random.bounded(120)), QColor::fromRgb(random.generate()));
    painter.end();
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (random.bounded(16) == 0)
                line[x] ^= random.bounded(0x202020u);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 85);
    return bytes;
}

long peakResidentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// Starts a new measure of the peak (Linux: "5" resets VmHWM to the current size).
void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

struct Bench {
    QTemporaryDir folder;
    QString out = QDir::temp().filePath(QStringLiteral("tarnelo-bench-workbooks"));
    db::Connection connection;
    WindowedLongRuns runs;
    WindowContext context;
    TFExtintores *window = nullptr;
    db::Query photos;
    QString saveAs;
    qint64 photoBytes = 0;
    int equipment;

    explicit Bench(int equipmentCount) : equipment(equipmentCount)
    {
        db::ConnectionSettings s;
        s.driver = db::Driver::SQLite;
        s.database = folder.filePath(QStringLiteral("bench.db"));
        connection.setSettings(s);
        connection.open();
        fill();
        context.connection = &connection;
        context.installation = {1, QStringLiteral("Instalação 1")};
        context.files = {folder.path() + QLatin1Char('/'), QStringLiteral("/bin/true")};
        context.longRuns = &runs;
        QDir().mkpath(folder.filePath(QStringLiteral("Relatorios")));
        const QDir templates(QCoreApplication::applicationDirPath() + QStringLiteral("/Relatorios"));
        for (const QString &t : templates.entryList({QStringLiteral("*.xls")}))
            QFile::copy(templates.filePath(t), folder.filePath(QStringLiteral("Relatorios/") + t));
        QDir().mkpath(out);
        modal::setPlayer([this](const modal::Prompt &prompt) -> QVariant {
            return prompt.kind == modal::Prompt::Kind::SaveFile ? QVariant(saveAs) : QVariant(1);
        });
        window = new TFExtintores(context, 1);
        photos.setConnection(&connection);
        photos.addSql(QStringLiteral("Select * from FotosVst Where ApEqObrFt = 1 Order By DataFt"));
        photos.open();
    }
    ~Bench()
    {
        delete window;
        modal::setPlayer({});
        connection.close();
    }

    void fill()
    {
        benchdb::buildReferenceData(connection);
        const QDateTime last(QDate(2026, 12, 1), QTime(10, 30, 0, 250));
        connection.beginTransaction();
        BulkInsert rows(connection, QStringLiteral("Equip"),
                        {QStringLiteral("ApIdInstEq"), QStringLiteral("ApTpEq"), QStringLiteral("ActivoEq"),
                         QStringLiteral("DataUltVist"), QStringLiteral("DesigEq"), QStringLiteral("CodEquip"),
                         QStringLiteral("Piso"), QStringLiteral("Obs"), QStringLiteral("ApIdEqTroca"),
                         QStringLiteral("IdPosPlanta"), QStringLiteral("IdFicha"), QStringLiteral("CodFab"),
                         QStringLiteral("Nivel")});
        for (int i = 1; i <= this->equipment; ++i)
            rows.add({1, 1, 1, last.addSecs(-600LL * i),
                      QStringLiteral("Corredor do piso %1, posto %2").arg(i % 7).arg(i),
                      QStringLiteral("EXT-%1").arg(i), QStringLiteral("P%1").arg(i % 7),
                      QStringLiteral("nota %1\r\nsegunda linha").arg(i), 0, i, i % 10000, QString::number(100000 + i),
                      i % 4});
        rows.flush();
        BulkInsert photoRows(
            connection, QStringLiteral("FotosVst"),
            {QStringLiteral("DataFt"), QStringLiteral("ApEqObrFt"), QStringLiteral("FotoFt"), QStringLiteral("ObsFt")});
        for (int k = 0; k < kPhotos; ++k) {
            const QByteArray bytes = photograph(k);
            photoBytes += bytes.size();
            photoRows.add({last.addSecs(-600), 1, bytes, QStringLiteral("Fotografia %1 do extintor").arg(k + 1)});
        }
        photoRows.flush();
        // The photographed extinguisher's last inspection: every question answered, the first one a fault.
        db::Query questions(&connection);
        questions.addSql(QStringLiteral("Select * from Questoes Where ApIdTpEqQst = 1 Order By PosQst"));
        questions.open();
        BulkInsert answers(connection, QStringLiteral("Historial"),
                           {QStringLiteral("ApIdInstHis"), QStringLiteral("ApEquipHis"), QStringLiteral("ApQuestaoHis"),
                            QStringLiteral("DataHis"), QStringLiteral("Resposta"), QStringLiteral("RespTxt"),
                            QStringLiteral("IdUtiliz"), QStringLiteral("SitParaResolv")});
        for (questions.first(); !questions.eof(); questions.next()) {
            const qint64 fault = questions.asInt(QStringLiteral("Gravidade"));
            answers.add({1, 1, questions.asInt(QStringLiteral("IdRegQst")), last.addSecs(-600),
                         questions.recNo() == 0 ? fault : (fault == 2 ? 1 : 2), QString(), QStringLiteral("bombeiro 7"),
                         0});
        }
        answers.flush();
        connection.commit();
    }
};

std::unique_ptr<Bench> made;   // ends before the application does

// The database of `equipment` extinguishers, made again when the size changes.
Bench &bench(int equipment)
{
    if (!made || made->equipment != equipment) {
        made.reset();
        made = std::make_unique<Bench>(equipment);
    }
    return *made;
}

void Listing(benchmark::State &state)
{
    Bench &b = bench(int(state.range(0)));
    b.saveAs = QDir(b.out).filePath(QStringLiteral("listagem-%1.xls").arg(state.range(0)));
    for (auto _ : state)
        b.window->BtExpPrinterPntLidosClick();
    const int records = b.window->MSEquip.recordCount();
    state.counters["records"] = records;
    state.counters["per_record"] =
        benchmark::Counter(records, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["file_MB"] = double(QFileInfo(b.saveAs).size()) / 1e6;
}

void PhotoReport30(benchmark::State &state)
{
    Bench &b = bench(10'000);
    b.saveAs = QDir(b.out).filePath(QStringLiteral("relatorio-fotos-30.xls"));
    b.window->MSEquip.locate(QStringLiteral("IdRegEq"), 1);
    exportframe::ExportMember frame;
    frame.window = b.window;
    frame.templateFile = QStringLiteral("EquipRelatFoto.xls");
    frame.namePrefix = QStringLiteral("EQUIP_REL_VST_FT1_");
    frame.sourceIsEmpty = [] { return false; };
    const exportframe::ExportMember member = onerecord::photoReportMember(
        frame, equipment::sheetLayout(b.window->MSEquip, QStringLiteral("Instalação 1"), QDate::currentDate()),
        b.window->SGQuestoes->sheet(), onerecord::photosOf(b.photos, {}));
    long peak = 0;
    for (auto _ : state) {
        resetPeak();
        const long before = peakResidentKb();
        exportframe::run(member, b.context);
        peak = std::max(peak, peakResidentKb() - before);
    }
    state.counters["photos_MB"] = double(b.photoBytes) / 1e6;
    state.counters["peak_over_start_MB"] = double(peak) / 1024.0;
    state.counters["peak_MB"] = double(peakResidentKb()) / 1024.0;
    state.counters["file_MB"] = double(QFileInfo(b.saveAs).size()) / 1e6;
}

}   // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The time zone as the program sets it (app/main.cpp): without TZ glibc
    // reads /etc/localtime again for every local moment the listing builds.
    if (qEnvironmentVariableIsEmpty("TZ") && QFile::exists(QStringLiteral("/etc/localtime")))
        qputenv("TZ", ":/etc/localtime");
    QApplication app(argc, argv);
    // One listing per repetition at every size, so that both sizes are timed alike
    // (left to itself the benchmark would average ten warm 10,000 runs against one 50,000).
    benchmark::RegisterBenchmark("Listing", Listing)
        ->Arg(10'000)
        ->Arg(50'000)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PhotoReport30", PhotoReport30)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    made.reset();
    return 0;
}
