// Row moves as a walk repeats them: a formula changed by a move gets a new
// copy, and the versions no cell holds any more are let go.
#include "xls/RowEditing.h"
#include "xls/Book.h"

#include "XlsTestTools.h"

#include <gtest/gtest.h>

using namespace xlstest;

TEST(XlsRowEditing, FormulaRowsMovedAgainAndAgainKeepOnlyTheFormulasTheirCellsHold)
{
    ScratchDir dir;
    makeXlwtSample(dir / "in.xls");
    const std::vector<std::uint8_t> bytes = readBytes(dir / "in.xls");
    xls::Book book = xls::Book::read(xls::Bytes(bytes.begin(), bytes.end()));
    auto formulaCells = [&](std::size_t sheet) {
        std::size_t n = 0;
        for (const xls::Row &r : book.sheets[sheet].cells.rows())
            for (const xls::Cell &c : r.cells)
                n += c.kind == xls::Cell::Kind::Formula;
        return n;
    };
    // Row 4 (0-based 3) lies above the model row's and the footer's formulas,
    // which refer to each other and from the second sheet: every insertion
    // there changes them all.
    for (int i = 0; i < 3000; ++i)
        xls::insertRows(book, 0, 3, 1);
    for (std::size_t sheet = 0; sheet < book.sheets.size(); ++sheet) {
        SCOPED_TRACE(sheet);
        EXPECT_LE(book.sheets[sheet].cells.keptFormulas(), 2 * formulaCells(sheet) + 256);
    }
    // The formulas still read as the moves left them: the footer's sum follows its rows.
    const xls::Cell *sum = book.sheets[0].cells.find(8 + 3000, 1);
    ASSERT_NE(sum, nullptr);
    ASSERT_EQ(sum->kind, xls::Cell::Kind::Formula);
    EXPECT_GE(sum->formula->refs.maxRow, 3005u);
}
