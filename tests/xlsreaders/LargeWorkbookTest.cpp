// A listing as long as a sheet can hold: the file passes 7 MB, so its compound
// file needs extra sector-allocation blocks beyond the header's 109, and its
// shared string table tens of thousands of strings over many CONTINUE records.
#include "tests/support/XlsReaders.h"
#include "xls/Workbook.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace xlsreaders;

namespace {

// The template's model row, counted from 1 as the engine counts; readers see it at row 5.
constexpr int kModelRow = 6;
constexpr int kRecords = 65'000;   // rows 7..65,006; the sheet ends at 65,536

QString code(int i)
{
    // Zero-padded to five digits: i = 42 gives EXT-00042.
    return QStringLiteral("EXT-%1").arg(i, 5, 10, QLatin1Char('0'));
}
QString place(int i)
{
    // The trailing number keeps every text distinct, so each record adds its own shared string; i
    // = 1234 gives Edifício 34, sala 34 — único 1234.
    return QStringLiteral("Edifício %1, sala %2 — único %3").arg(i % 40).arg(i % 300).arg(i);
}

TEST(LargeWorkbook, AFullSheetListingReadsBackEverywhere)
{
    QTemporaryDir dir;
    const QString saved = dir.filePath(QStringLiteral("listagem.xls"));
    {
        xls::Workbook book;
        book.open((sourceDir() + QStringLiteral("/tools/xlsbench/fill-template.xls")).toStdString());
        // Copies the model row 65,000 times directly beneath it, so record i sits at engine row 7
        // + i until the model row is deleted.
        book.insertAndCopyRows(kModelRow, kModelRow, kModelRow + 1, kRecords);
        for (int i = 0; i < kRecords; ++i) {
            const int row = kModelRow + 1 + i;
            book.setCellInteger(row, 1, i + 1);
            book.setCellText(row, 3, code(i).toStdString());
            book.setCellText(row, 4, place(i).toStdString());
            book.setCellNumber(row, 7, i * 0.25);
        }
        // Removing the model row lifts every record by one: record i ends at engine row 6 + i,
        // which readers, counting from 0, see as row 5 + i.
        book.deleteRows(kModelRow, 1);
        book.save(saved.toStdString());
    }
    ASSERT_GT(QFileInfo(saved).size(), 7'200'000) << "smaller than the header's sector tables reach";

    const AllReaders read = readWithAll(saved, Detail::ValuesOnly, Pdf::Skip);
    for (const Workbook *w : {&read.xlrd, &read.poi}) {
        SCOPED_TRACE(w->reader.toStdString());
        ASSERT_TRUE(w->ok()) << w->error.toStdString();
        const CellIndex s(w->sheets[0]);
        int wrong = 0;
        for (int i = 0; i < kRecords; ++i) {
            const int r = kModelRow - 1 + i;   // from 0, the model row gone
            // ++wrong runs only on a mismatch, so every bad record is counted but only the first
            // five are reported.
            if ((s.text(r, 0) != QString::number(i + 1) || s.text(r, 2) != code(i) || s.text(r, 3) != place(i)
                 || s.text(r, 6) != decimalText(i * 0.25))
                && ++wrong <= 5)
                ADD_FAILURE() << "record " << i << " reads " << s.text(r, 0).toStdString() << " "
                              << s.text(r, 2).toStdString();
        }
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(s.text(kModelRow + kRecords, 0), QStringLiteral("Total de registos")) << "the footer moved down";
    }
    const LibreOfficeView &lo = read.libreOffice;
    ASSERT_TRUE(lo.ok()) << lo.error.toStdString();
    int wrong = 0;
    // LibreOffice is checked on the two text columns only.
    for (int i = 0; i < kRecords; ++i) {
        const int r = kModelRow - 1 + i;
        if ((lo.sheets[0].value(r, 2) != code(i) || lo.sheets[0].value(r, 3) != place(i)) && ++wrong <= 5)
            ADD_FAILURE() << "LibreOffice record " << i << " shows " << lo.sheets[0].value(r, 2).toStdString();
    }
    EXPECT_EQ(wrong, 0);
}

}   // namespace
