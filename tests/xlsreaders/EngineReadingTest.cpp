// The engine reading workbooks that other programs wrote: every cell record
// kind gives the value the imports need, and whatever is not a workbook gives
// a clear error.
#include "ForeignSamples.h"
#include "tests/support/XlsReaders.h"
#include "xls/Workbook.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(EngineReading, EveryCellRecordKindReadsAsItsWriterMeant)
{
    // Remembers which sample is open, so consecutive known cells from the same file reuse one
    // opened book instead of reopening it.
    QString loaded;
    xls::Workbook book;
    for (const foreign::KnownCell &k : foreign::knownCells()) {
        const QString sample = QString::fromUtf8(k.sample);
        SCOPED_TRACE(QStringLiteral("%1 sheet %2 R%3C%4 %5")
                         .arg(sample)
                         .arg(k.sheet)
                         .arg(k.row)
                         .arg(k.col)
                         .arg(QString::fromUtf8(k.record))
                         .toStdString());
        if (sample != loaded) {
            loaded = sample;
            // ASSERT stops the whole test at the first sample that fails to open, since later
            // cells would read a stale book.
            ASSERT_NO_THROW(book.open(foreign::samplePath(sample).toStdString()));
        }
        // knownCells counts sheet, row and column from 0, while the engine counts from 1.
        book.setActiveSheet(k.sheet + 1);
        EXPECT_EQ(book.cellText(k.row + 1, k.col + 1), k.text);
    }
}

TEST(EngineReading, ReadsWhatXlrdReadsInEveryCellOfEverySample)
{
    for (const QString &name : foreign::allSamples()) {
        SCOPED_TRACE(name.toStdString());
        const xlsreaders::Workbook xlrd = xlsreaders::readWithXlrd(foreign::samplePath(name));
        ASSERT_TRUE(xlrd.ok()) << xlrd.error.toStdString();
        xls::Workbook book;
        book.open(foreign::samplePath(name).toStdString());
        // A sheet count mismatch ends the test, since the per-sheet loop below indexes xlrd's
        // sheets by the engine's numbering.
        ASSERT_EQ(book.sheetCount(), xlrd.sheets.size());
        // xlrd's active sheet index is 0-based.
        EXPECT_EQ(book.activeSheet(), xlrd.activeSheet + 1);
        for (int s = 0; s < xlrd.sheets.size(); ++s) {
            EXPECT_EQ(QString::fromStdString(book.sheetName(s + 1)), xlrd.sheets[s].name);
            book.setActiveSheet(s + 1);
            for (const xlsreaders::Cell &c : xlrd.sheets[s].cells) {
                SCOPED_TRACE(QStringLiteral("sheet %1 R%2C%3").arg(s).arg(c.row).arg(c.col).toStdString());
                EXPECT_EQ(QString::fromStdString(book.cellText(c.row + 1, c.col + 1)), c.text());
                // The engine's resolved format must agree field by field with what xlrd reports
                // for the same cell, including the XF index itself.
                const xls::CellFormat f = book.getCellFormatDef(c.row + 1, c.col + 1);
                EXPECT_EQ(f.font.colorIndex, c.fontColour);
                EXPECT_EQ(f.font.bold(), c.bold);
                EXPECT_EQ(f.font.italic, c.italic);
                EXPECT_EQ(f.font.heightTwips, c.fontHeight);
                EXPECT_EQ(QString::fromStdString(f.font.name), c.fontName);
                EXPECT_EQ(f.fillPattern, c.fillPattern);
                EXPECT_EQ(f.hAlign, c.hAlign);
                EXPECT_EQ(book.cellFormatIndex(c.row + 1, c.col + 1), c.xf);
            }
            for (const xlsreaders::RowInfo &r : xlrd.sheets[s].rows) {
                // Only rows xlrd marks as custom are compared, because rows at the default height
                // have no fixed value to check.
                if (r.custom) {
                    EXPECT_EQ(book.getRowHeight(r.row + 1), r.height) << "row " << r.row;
                }
            }
            QList<int> breaks;
            // The engine's breaks are 1-based rows and xlrd's are 0-based, so each is shifted down
            // by one; the lists must also match in order.
            for (int b : book.hPageBreaks())
                breaks << b - 1;
            EXPECT_EQ(breaks, xlrd.sheets[s].rowBreaks);
        }
    }
}

TEST(EngineReading, AMissingFileIsNamedInTheError)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("nao existe.xls")).toStdString();
    xls::Workbook book;
    try {
        book.open(path);
        FAIL() << "opened a missing file";
    } catch (const xls::FormatError &) {
        FAIL() << "a missing file is not a damaged one";
    } catch (const std::runtime_error &e) {
        // The message must quote the path verbatim, space included, e.g. Can't find the file
        // "/tmp/x/nao existe.xls".
        EXPECT_EQ(std::string(e.what()), "Can't find the file \"" + path + "\"");
    }
}

// Cut short, zeroed or foreign: each gives FormatError, never a crash (the
// fuzz corpus replay covers far more; these are the shapes people meet).
TEST(EngineReading, DamagedFilesAreRefusedWithAFormatError)
{
    QFile sample(foreign::samplePath(QStringLiteral("libreoffice-chart-picture-formats.xls")));
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    const QByteArray whole = sample.readAll();
    // Keeps the rest of the real sample intact and only blanks its first 512 bytes.
    QByteArray zeroedHeader = whole;
    zeroedHeader.replace(0, 512, QByteArray(512, '\0'));
    const QList<std::pair<const char *, QByteArray>> cases{
        {"empty", {}},
        {"header only", whole.left(512)},
        {"cut in the middle", whole.left(whole.size() / 2)},
        {"header zeroed", zeroedHeader},
        {"text", QByteArray("Código;Local\nEXT-1;Piso 1\n")},
        {"zip", QByteArray("PK\x03\x04", 4) + QByteArray(600, 'x')},
    };
    QTemporaryDir dir;
    for (const auto &[name, bytes] : cases) {
        SCOPED_TRACE(name);
        // Every case is saved with an .xls name, e.g. "header only.xls", so the extension never
        // tells the cases apart.
        QFile f(dir.filePath(QString::fromLatin1(name) + QStringLiteral(".xls")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        // Closing flushes the bytes before the engine opens the file.
        f.close();
        // A fresh Workbook for each case, so no state left by an earlier failed open carries over.
        xls::Workbook book;
        EXPECT_THROW(book.open(f.fileName().toStdString()), xls::FormatError);
    }
}

}   // namespace
