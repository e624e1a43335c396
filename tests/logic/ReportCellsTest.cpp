// A text written into a cell that wraps it makes its row as tall as its lines,
// since the programs that open the file (LibreOffice, Excel) keep the heights
// it gives: rows of short texts keep the model row's height, cells that do not
// wrap never grow a row, merged cells grow their last row, and no row shrinks.
// The heights are read back by xlrd; the printed result is the concern of
// test_printed_workbooks.

#include "logic/ReportCells.h"
#include "tests/support/XlsReaders.h"
#include "xls/Workbook.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

int at(int row)
{
    return row - 1;
}

QString words(int count)
{
    QStringList w;
    for (int i = 0; i < count; ++i)
        w << QStringLiteral("corredor");
    return w.join(QLatin1Char(' '));
}

TEST(RowFit, WrappedTextsGrowTheirRowsToTheirLines)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    xls::Workbook book;
    book.open((xlsreaders::binDir() + QStringLiteral("/Relatorios/ListagemEquip.xls")).toStdString());
    const int model = book.getRowHeight(6);
    struct Case {
        int col;
        QString text;
        bool grows;
    };
    // Column 5 (the designation) wraps, column 2 (the date) does not.
    const std::vector<Case> cases = {
        {5, QStringLiteral("Entrada principal"), false},
        {5, words(20), true},
        {5, words(40), true},
        {2, words(40), false},
        {5, QString(150, QLatin1Char('W')), true},   // one word longer than its line, broken
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const int row = 7 + int(i);
        book.insertAndCopyRows(6, 6, row, 1);
        reportcells::setText(book, row, cases[i].col, cases[i].text);
    }
    // A shorter text later leaves the row as tall as it was made.
    reportcells::setText(book, 9, 5, QStringLiteral("curto"));
    // Merged cells: the title merged across the table grows row 1 only.
    const int titleRows = book.getRowHeight(2);
    reportcells::setText(book, 1, 1, words(30));
    book.save(dir.filePath(QStringLiteral("out.xls")).toStdString());

    const xlsreaders::Workbook read = xlsreaders::readWithXlrd(dir.filePath(QStringLiteral("out.xls")));
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    const xlsreaders::Sheet &sheet = read.sheets[0];
    auto height = [&](int row) {
        const xlsreaders::RowInfo *info = sheet.rowInfo(at(row));
        return info ? info->height : 0;
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "case " << i);
        const int h = height(7 + int(i));
        if (cases[i].grows)
            EXPECT_GT(h, model);
        else
            EXPECT_EQ(h, model);
    }
    EXPECT_GT(height(9), height(8)) << "forty words take more lines than twenty";
    EXPECT_GT(height(1), 24 * 20);
    EXPECT_EQ(height(2), titleRows);
}

}   // namespace
