// The report templates installed beside the program hold what each report
// needs (tests/templates/template_cells.json), as read by our workbook engine
// and by independent readers; what the engine saves keeps their page set-up
// and charts.

#include "tests/support/XlsReaders.h"
#include "xls/Workbook.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

namespace {

QString sourceDir()
{
    return qEnvironmentVariable("TARNELO_SOURCE_DIR");
}
QString templatesDir()
{
    return qEnvironmentVariable("TARNELO_BIN_DIR") + QStringLiteral("/Relatorios");
}
QString tablePath()
{
    return sourceDir() + QStringLiteral("/tests/templates/template_cells.json");
}

QJsonObject table()
{
    QFile file(tablePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("templates")).toObject();
}

QStringList templateNames()
{
    return table().keys();
}

struct Cell {
    int sheet, row, col;
};

// The cells a report writes: its written areas and the first row of its model blocks.
std::vector<Cell> writtenCells(const QJsonObject &spec)
{
    std::vector<Cell> cells;
    for (const QJsonValue &area : spec.value(QStringLiteral("written")).toArray()) {
        const QJsonArray a = area.toArray();
        for (int r = a[1].toInt(); r <= a[3].toInt(); ++r)
            for (int c = a[2].toInt(); c <= a[4].toInt(); ++c)
                cells.push_back({a[0].toInt(), r, c});
    }
    for (const QJsonValue &model : spec.value(QStringLiteral("models")).toArray()) {
        const QJsonObject m = model.toObject();
        for (const QJsonValue &c : m.value(QStringLiteral("columns")).toArray())
            cells.push_back(
                {m.value(QStringLiteral("sheet")).toInt(), m.value(QStringLiteral("first")).toInt(), c.toInt()});
    }
    return cells;
}

// Runs the checker with one reader over the given templates (default: the
// installed ones); returns its faults.
QString faultsSeenBy(const QString &reader, const QString &folder = templatesDir())
{
    QStringList args{sourceDir() + QStringLiteral("/tests/templates/check_templates.py"), tablePath(), reader};
    for (const QString &name : templateNames())
        args << folder + QLatin1Char('/') + name;
    QProcess checker;
    checker.setProcessChannelMode(QProcess::MergedChannels);
    checker.start(QStringLiteral("/usr/bin/python3"), args);
    if (!checker.waitForFinished(600000))
        return QStringLiteral("the checker did not finish");
    const QString output = QString::fromUtf8(checker.readAll());
    if (checker.exitStatus() != QProcess::NormalExit || checker.exitCode() != 0)
        return output.isEmpty() ? QStringLiteral("the checker failed") : output;
    return {};
}

}   // namespace

TEST(Templates, EveryReportTemplateIsInstalledBesideTheProgram)
{
    const QStringList names = templateNames();
    ASSERT_EQ(names.size(), 16) << "template table unreadable: " << tablePath().toStdString();
    const QStringList installed = QDir(templatesDir()).entryList({QStringLiteral("*.xls")}, QDir::Files);
    for (const QString &name : names)
        EXPECT_TRUE(installed.contains(name)) << name.toStdString();
    for (const QString &name : installed)
        EXPECT_TRUE(names.contains(name)) << "no report uses " << name.toStdString();
}

TEST(Templates, XlrdFindsTheCellsModelRowsAndSheetsOfEveryReport)
{
    EXPECT_EQ(faultsSeenBy(QStringLiteral("xlrd")).toStdString(), "");
}

TEST(Templates, LibreOfficeFindsThePageSetUpAndChartsOfEveryReport)
{
    EXPECT_EQ(faultsSeenBy(QStringLiteral("libreoffice")).toStdString(), "");
}

TEST(Templates, EngineFindsTheSheetsAndTheEmptyFormattedCellsOfEveryReport)
{
    const QJsonObject spec = table();
    ASSERT_FALSE(spec.isEmpty());
    for (const QString &name : spec.keys()) {
        SCOPED_TRACE(name.toStdString());
        const QJsonObject one = spec.value(name).toObject();
        xls::Workbook book;
        book.open((templatesDir() + QLatin1Char('/') + name).toStdString());
        ASSERT_EQ(book.sheetCount(), one.value(QStringLiteral("sheets")).toInt());
        EXPECT_EQ(book.activeSheet(), 1);
        for (const Cell &cell : writtenCells(one)) {
            book.setActiveSheet(cell.sheet);
            EXPECT_EQ(book.cellText(cell.row, cell.col), "") << cell.sheet << ":" << cell.row << "," << cell.col;
            EXPECT_NE(book.cellFormatIndex(cell.row, cell.col), 15) << cell.sheet << ":" << cell.row << "," << cell.col;
        }
    }
}

// Every template filled in its header cells and saved by the engine still
// carries its print set-up and its charts when LibreOffice reads it.
TEST(Templates, WhatTheEngineSavesKeepsPageSetUpAndCharts)
{
    QTemporaryDir saved;
    ASSERT_TRUE(saved.isValid());
    const QJsonObject spec = table();
    for (const QString &name : spec.keys()) {
        xls::Workbook book;
        book.open((templatesDir() + QLatin1Char('/') + name).toStdString());
        for (const Cell &cell : writtenCells(spec.value(name).toObject())) {
            book.setActiveSheet(cell.sheet);
            book.setCellText(cell.row, cell.col, "12.12.2026");
        }
        book.setActiveSheet(1);
        book.save(saved.filePath(name).toStdString());
    }
    EXPECT_EQ(faultsSeenBy(QStringLiteral("libreoffice"), saved.path()).toStdString(), "");
}

// A listing long enough for several printed pages, filled as the listings fill
// it (one copy of the model row per record) and saved by the engine, prints its
// heading rows on every page: POI reads the built-in print titles of the saved
// file, and every page of LibreOffice's PDF carries the headings.
TEST(Templates, ListingFilledOverSeveralPagesRepeatsItsHeadingsOnEachPage)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString saved = dir.filePath(QStringLiteral("ListagemEquip.xls"));
    xls::Workbook book;
    book.open((templatesDir() + QStringLiteral("/ListagemEquip.xls")).toStdString());
    book.setCellText(1, 1, "Instalação de ensaio");
    constexpr int kRecords = 300;
    for (int i = 0; i < kRecords; ++i) {
        const int row = 7 + i;
        book.insertAndCopyRows(6, 6, row, 1);
        book.setCellInteger(row, 1, i + 1);
        book.setCellText(row, 3, "EXT-" + std::to_string(i + 1));
        book.setCellText(row, 5, "Corredor " + std::to_string(i % 7));
    }
    book.deleteRows(6, 1);
    book.save(saved.toStdString());

    const xlsreaders::Workbook poi = xlsreaders::readWithPoi(saved);
    ASSERT_TRUE(poi.ok()) << poi.error.toStdString();
    EXPECT_EQ(poi.names, QStringList{QStringLiteral("Print_Titles=Listagem!$A$1:$IV$5")});
    const xlsreaders::LibreOfficeView office = xlsreaders::convertWithLibreOffice(saved);
    ASSERT_TRUE(office.ok()) << office.error.toStdString();
    ASSERT_GE(office.pdfPages, 3);
    EXPECT_EQ(office.pdfText.count(QStringLiteral("Código")), office.pdfPages);
    EXPECT_EQ(office.pdfText.count(QStringLiteral("LISTAGEM DE EQUIPAMENTOS")), office.pdfPages);
}
