// The reader harness itself, on workbooks that other writers made: the three
// readers must read them alike, and as their writers meant, before any test
// may trust them to judge the engine's files.
#include "ForeignSamples.h"
#include "tests/support/XlsReaders.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace xlsreaders;

namespace {

TEST(ReaderHarness, XlrdAndPoiReadEveryForeignSampleAlike)
{
    const QStringList samples = foreign::allSamples();
    // At least four samples must be found, so an empty or misplaced directory fails here instead
    // of passing with nothing checked.
    ASSERT_GE(samples.size(), 4);
    QStringList paths;
    for (const QString &name : samples)
        paths << foreign::samplePath(name);
    // POI reads every path in one call and returns one workbook per path in the same order, which
    // the index i relies on; xlrd reads each file on its own.
    const QList<Workbook> poi = readWithPoi(paths);
    ASSERT_EQ(poi.size(), paths.size());
    for (qsizetype i = 0; i < paths.size(); ++i) {
        SCOPED_TRACE(samples[i].toStdString());
        const Workbook xlrd = readWithXlrd(paths[i]);
        ASSERT_TRUE(xlrd.ok()) << xlrd.error.toStdString();
        ASSERT_TRUE(poi[i].ok()) << poi[i].error.toStdString();
        // Any line from disagreements is a difference between the two readings; both lists must be
        // empty.
        EXPECT_EQ(disagreements(xlrd, poi[i]).join(QLatin1Char('\n')).toStdString(), "");
        EXPECT_EQ(officeArtProblems(poi[i]).join(QLatin1Char('\n')).toStdString(), "");
    }
}

TEST(ReaderHarness, SamplesHoldEveryCellRecordKindWithTheValuesTheirWritersMeant)
{
    QStringList kindsSeen;
    // loaded names the sample whose record list and readings are held. They are refreshed only
    // when the sample changes, which the table's grouping keeps to once per file.
    QString loaded;
    QStringList records;
    Workbook xlrd, poi;
    for (const foreign::KnownCell &k : foreign::knownCells()) {
        const QString sample = QString::fromUtf8(k.sample);
        SCOPED_TRACE(QStringLiteral("%1 sheet %2 R%3C%4").arg(sample).arg(k.sheet).arg(k.row).arg(k.col).toStdString());
        if (sample != loaded) {
            loaded = sample;
            records = foreign::recordKinds(foreign::samplePath(sample));
            xlrd = readWithXlrd(foreign::samplePath(sample));
            poi = readWithPoi(foreign::samplePath(sample));
            ASSERT_TRUE(xlrd.ok() && poi.ok()) << xlrd.error.toStdString() << poi.error.toStdString();
        }
        const QString record = QString::fromUtf8(k.record);
        // The script's line for the cell must name the expected kind, in the form sheet row column
        // kind, for example 0 2 1 MULRK.
        EXPECT_TRUE(records.contains(QStringLiteral("%1 %2 %3 %4").arg(k.sheet).arg(k.row).arg(k.col).arg(record)))
            << "the writer used another record kind";
        // QList::value gives an empty Sheet for a missing sheet index, so a short workbook fails
        // the comparison instead of indexing out of range.
        EXPECT_EQ(xlrd.sheets.value(k.sheet).text(k.row, k.col).toStdString(), k.text);
        EXPECT_EQ(poi.sheets.value(k.sheet).text(k.row, k.col).toStdString(), k.text);
        kindsSeen << record;
    }
    // With duplicates removed and sorted, the kinds must be exactly these nine, so every cell
    // record kind is covered at least once.
    kindsSeen.removeDuplicates();
    kindsSeen.sort();
    EXPECT_EQ(kindsSeen.join(QLatin1Char(' ')).toStdString(),
              "BLANK BOOLERR FORMULA LABEL LABELSST MULBLANK MULRK NUMBER RK");
}

TEST(ReaderHarness, LibreOfficeShowsTheChartThePictureAndTheValues)
{
    const QString path = foreign::samplePath(QStringLiteral("libreoffice-chart-picture-formats.xls"));
    const AllReaders all = readWithAll(path);
    ASSERT_TRUE(all.libreOffice.ok()) << all.libreOffice.error.toStdString();
    ASSERT_TRUE(all.xlrd.ok()) << all.xlrd.error.toStdString();
    ASSERT_TRUE(all.poi.ok()) << all.poi.error.toStdString();
    const LibreOfficeView &lo = all.libreOffice;
    ASSERT_EQ(lo.sheets.size(), 2);
    EXPECT_EQ(lo.sheets[0].name, QStringLiteral("Mapa"));
    EXPECT_EQ(lo.sheets[0].charts.size(), 1);
    EXPECT_EQ(lo.sheets[0].pictures(), 1);
    EXPECT_GE(lo.pdfImages, 1);
    EXPECT_TRUE(lo.pdfText.contains(QStringLiteral("Mapa de extintores")));
    EXPECT_EQ(all.poi.sheets[0].charts, 1);
    EXPECT_EQ(all.poi.sheets[0].pictures().size(), 1);
    // Every value xlrd reads, LibreOffice prints (numbers to its 15 digits).
    for (qsizetype s = 0; s < all.xlrd.sheets.size(); ++s)
        for (const Cell &c : all.xlrd.sheets[s].cells) {
            SCOPED_TRACE(QStringLiteral("sheet %1 R%2C%3").arg(s).arg(c.row).arg(c.col).toStdString());
            const QString csv = lo.sheets[s].value(c.row, c.col);
            // Only numbers in the General format are compared, through sameNumber's 15-digit
            // tolerance. Text, error and blank cells must match exactly, and other types are not
            // checked.
            if (c.type == QLatin1String("number") && c.numberFormat == QLatin1String("General")) {
                EXPECT_TRUE(sameNumber(csv, c.value.toDouble())) << csv.toStdString();
            } else if (c.type == QLatin1String("text") || c.type == QLatin1String("error")
                       || c.type == QLatin1String("blank")) {
                EXPECT_EQ(csv, c.text());
            }
        }
}

TEST(ReaderHarness, ABrokenFileIsTheReadersRejectionNotAHarnessFailure)
{
    QTemporaryDir dir;
    QFile sample(foreign::samplePath(QStringLiteral("xlwt-cell-records.xls")));
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    QFile cut(dir.filePath(QStringLiteral("cut.xls")));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    // Only the first 1,000 bytes are copied, leaving a truncated file that both readers must
    // reject.
    cut.write(sample.read(1000));
    cut.close();
    for (const Workbook &w : {readWithXlrd(cut.fileName()), readWithPoi(cut.fileName())}) {
        SCOPED_TRACE(w.reader.toStdString());
        EXPECT_FALSE(w.ok());
        // The error must come from the reader itself, not be one that the harness reports with its
        // harness: prefix.
        EXPECT_FALSE(w.error.startsWith(QStringLiteral("harness:"))) << w.error.toStdString();
    }
}

TEST(ReaderHarness, DecimalTextWritesWholeNumbersWithoutDecimalsAndNothingRounded)
{
    EXPECT_EQ(decimalText(42), QStringLiteral("42"));
    EXPECT_EQ(decimalText(-3), QStringLiteral("-3"));
    EXPECT_EQ(decimalText(0.1), QStringLiteral("0.1"));
    // Negative zero prints as 0, and 1e15 + 0.5 keeps its half because it is exactly
    // representable.
    EXPECT_EQ(decimalText(-0.0), QStringLiteral("0"));
    EXPECT_EQ(decimalText(1e15 + 0.5), QStringLiteral("1000000000000000.5"));
    EXPECT_EQ(decimalText(1e20), QStringLiteral("100000000000000000000"));
    // sameNumber accepts LibreOffice's exponent form and compares to 15 significant digits. So
    // 1E+015 matches 1e15 + 0.5, while 0.1 and 0.10001 differ within those digits.
    EXPECT_TRUE(sameNumber(QStringLiteral("1E+015"), 1e15 + 0.5));
    EXPECT_FALSE(sameNumber(QStringLiteral("0.1"), 0.10001));
}

}   // namespace
