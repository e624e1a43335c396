// Changing workbooks the way the report frame does, checked by xlrd and by
// LibreOffice's recalculation.
#include "XlsTestTools.h"
#include "xls/Workbook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>

using namespace xlstest;

namespace {

struct Edited {
    ScratchDir dir;
    xls::Workbook book;
    Edited()
    {
        makeXlwtSample(dir / "in.xls");
        book.open((dir / "in.xls").string());
    }
    std::vector<std::string> saved()
    {
        book.save((dir / "out.xls").string());
        return xlrdFacts(dir / "out.xls");
    }
};

}   // namespace

TEST(XlsWorkbookEdit, ModelRowFillAsTheReportFrameDoesIt)
{
    Edited e;
    xls::Workbook &b = e.book;
    b.insertAndCopyRows(6, 6, 7, 3);
    for (int i = 0; i < 3; ++i) {
        b.setCellInteger(7 + i, 1, 100 + i);
        b.setCellText(7 + i, 2, "01.02.2024");
        b.setCellNumber(7 + i, 3, 0.25 * i);
    }
    // A red, bold answer in one copy only: the other cells keep the template's format.
    xls::CellFormat f = b.getCellFormatDef(8, 4);
    f.font.colorIndex = std::uint16_t(b.nearestColorIndex(255, 0, 0));
    f.font.setBold(true);
    int red = b.addFormat(f);
    EXPECT_EQ(b.addFormat(f), red) << "an equal format is reused";
    b.setCellFormat(8, 4, red);
    b.setCellText(8, 4, "Não conforme");
    b.deleteRows(6, 1);

    auto facts = e.saved();
    for (const char *fact :
         {"cell Dados!A6 100 colour=12 bold=1", "cell Dados!A7 101 colour=12 bold=1",
          "cell Dados!A8 102 colour=12 bold=1", "cell Dados!B6 01.02.2024 colour=8 bold=0",
          "cell Dados!C7 0.25 colour=32767 bold=0", "cell Dados!D7 Não conforme colour=10 bold=1",
          "cell Dados!D6 junto colour=32767 bold=0", "cell Dados!D8 junto colour=32767 bold=0", "merge Dados 6:6 4:6",
          "merge Dados 7:7 4:6", "merge Dados 8:8 4:6", "height Dados 6 600", "height Dados 8 600",
          "cell Dados!A11 rodapé colour=32767 bold=0", "cell Dados!A1 Título colour=12 bold=1"})
        EXPECT_TRUE(hasFact(facts, fact)) << fact;
    EXPECT_FALSE(hasFact(facts, "cell Dados!A9 modelo colour=12 bold=1"));
    EXPECT_EQ(std::count_if(facts.begin(), facts.end(), [](const std::string &f) { return f.rfind("merge", 0) == 0; }),
              3);
}

TEST(XlsWorkbookEdit, FormulaReferencesFollowInsertedAndDeletedRows)
{
    Edited e;
    e.book.insertAndCopyRows(6, 6, 7, 2);   // B6 copied to B7, B8; the footer sum grows to B6:B9
    e.book.setCellNumber(7, 2, 10);
    e.book.setCellNumber(8, 2, 20);
    e.book.save((e.dir / "out.xls").string());
    std::string first = sheetCsvByLibreOffice(e.dir / "out.xls", 1, e.dir.path());
    // Row 11 holds the footer: SUM(B6:B9) = 1.5 + 10 + 20; row 7's C = B7*2.
    EXPECT_NE(first.find("rodapé,31.5"), std::string::npos) << first;
    EXPECT_NE(first.find("modelo,10,20,junto"), std::string::npos) << first;

    e.book.deleteRows(6, 1);   // Outra!A1 pointed at the deleted B6
    e.book.save((e.dir / "out2.xls").string());
    std::filesystem::create_directories(e.dir / "second");
    std::string second = sheetCsvByLibreOffice(e.dir / "out2.xls", 2, e.dir / "second");
    // The reference is now an error token (LibreOffice shows it as #VALUE!, Excel as #REF!).
    EXPECT_EQ(second.substr(0, 1), "#") << second;
}

TEST(XlsWorkbookEdit, ActiveSheetIsTheOneShownOnOpening)
{
    Edited e;
    e.book.setActiveSheet(2);
    EXPECT_EQ(e.book.activeSheet(), 2);
    e.book.setCellText(3, 1, "na segunda");
    auto facts = e.saved();
    EXPECT_TRUE(hasFact(facts, "sheet Outra selected=1 shown=1"));
    EXPECT_TRUE(hasFact(facts, "sheet Dados selected=0 shown=0"));
    EXPECT_TRUE(hasFact(facts, "cell Outra!A3 na segunda colour=32767 bold=0"));
    xls::Workbook again;
    again.open((e.dir / "out.xls").string());
    EXPECT_EQ(again.activeSheet(), 2);
    EXPECT_EQ(again.cellText(3, 1), "na segunda");
}

TEST(XlsWorkbookEdit, PageBreaksMergesAndRowHeights)
{
    Edited e;
    e.book.insertHPageBreak(5);
    e.book.mergeCells(3, 2, 4, 3);
    e.book.setRowHeight(4, 2 * e.book.getRowHeight(6));
    e.book.insertAndCopyRows(6, 6, 3, 1);   // everything from row 3 down moves one row
    EXPECT_EQ(e.book.hPageBreaks(), std::vector<int>{6});
    EXPECT_EQ(e.book.getRowHeight(5), 1200);
    auto facts = e.saved();
    for (const char *fact : {"break Dados 6", "merge Dados 4:5 2:3", "height Dados 5 1200", "height Dados 3 600",
                             "merge Dados 3:3 4:6", "merge Dados 7:7 4:6"})
        EXPECT_TRUE(hasFact(facts, fact)) << fact;
}

TEST(XlsWorkbookEdit, ManyStringsAndLongTextsCrossRecordBoundaries)
{
    Edited e;
    std::string longWide;
    for (int i = 0; i < 5000; ++i)
        longWide += "ç€";
    e.book.setCellText(20, 1, longWide);
    for (int i = 0; i < 3000; ++i)
        e.book.setCellText(30 + i, 2, "texto número " + std::to_string(i) + " com acentuação àéíóú");
    // Longer than a cell holds: cut to its 32,767 characters.
    const std::string tooLong(40000, 'x');
    e.book.setCellText(21, 1, tooLong);
    e.book.setCellText(22, 1, tooLong);
    e.book.setCellText(23, 1, tooLong.substr(0, 32767));
    auto facts = e.saved();
    EXPECT_TRUE(hasFact(facts, "cell Dados!A20 " + longWide + " colour=32767 bold=0"));
    EXPECT_TRUE(hasFact(facts, "cell Dados!B30 texto número 0 com acentuação àéíóú colour=32767 bold=0"));
    EXPECT_TRUE(hasFact(facts, "cell Dados!B3029 texto número 2999 com acentuação àéíóú colour=32767 bold=0"));
    xls::Workbook again;
    again.open((e.dir / "out.xls").string());
    EXPECT_EQ(again.cellText(20, 1), longWide);
    EXPECT_EQ(again.cellText(1530, 2), "texto número 1500 com acentuação àéíóú");
    for (int row : {21, 22, 23})
        EXPECT_EQ(again.cellText(row, 1), tooLong.substr(0, 32767)) << row;
}

TEST(XlsWorkbookEdit, OperationsOutsideTheSheetAreRefused)
{
    Edited e;
    EXPECT_THROW(e.book.setCellText(65537, 1, "x"), xls::FormatError);
    EXPECT_THROW(e.book.setCellText(1, 257, "x"), xls::FormatError);
    EXPECT_THROW(e.book.insertAndCopyRows(6, 6, 7, 70000), xls::FormatError);
    EXPECT_THROW(e.book.setCellFormat(1, 1, 99999), std::out_of_range);
    xls::Workbook closed;
    EXPECT_THROW(closed.cellText(1, 1), std::logic_error);
}

TEST(XlsWorkbookEdit, FormatsReadAddedAndGivenToCells)
{
    Edited e;
    xls::Workbook &b = e.book;
    xls::CellFormat title = b.getCellFormatDef(1, 1);
    EXPECT_TRUE(title.font.bold());
    EXPECT_EQ(title.font.colorIndex, 12);
    EXPECT_EQ(title.font.name, "Arial");
    EXPECT_EQ(title.fillPattern, 1);
    EXPECT_EQ(title.fillForeColor, 13);
    EXPECT_EQ(title.left.style, 1);
    EXPECT_EQ(title.numberFormat, "General");
    EXPECT_EQ(b.addFormat(title), b.cellFormatIndex(1, 1)) << "the cell's own format is found again";
    EXPECT_EQ(b.nearestColorIndex(255, 0, 0), 10);
    EXPECT_EQ(b.nearestColorIndex(250, 250, 5), 13);

    xls::CellFormat red = title;
    red.font.colorIndex = std::uint16_t(b.nearestColorIndex(255, 0, 0));
    b.setCellFormat(2, 2, b.addFormat(red));
    xls::CellFormat decimals = b.getCellFormatDef(2, 1);
    decimals.numberFormat = "0.000";
    b.setCellFormat(2, 1, b.addFormat(decimals));
    b.setCellFormat(30, 3, b.cellFormatIndex(1, 1));   // a formatted empty cell

    auto facts = e.saved();
    EXPECT_TRUE(hasFact(facts, "cell Dados!B2 3.25 colour=10 bold=1"));
    auto formatOf = [&](const std::string &cell) {
        for (const std::string &f : facts)
            if (f.rfind("format " + cell + " ", 0) == 0)
                return f.substr(f.find(' ', 7));
        return std::string("none");
    };
    EXPECT_EQ(formatOf("Dados!B2"), formatOf("Dados!A1")) << "only the font colour changed";
    EXPECT_NE(formatOf("Dados!A2").find("numfmt=0.000 "), std::string::npos) << formatOf("Dados!A2");
    EXPECT_TRUE(hasFact(facts, "cell Dados!A1 Título colour=12 bold=1")) << "the original format is untouched";
}

namespace {

// A template (with a picture, a page break and a merge added to its first
// model row when `decorated`), filled as a listing's walk fills it: one copy of
// a model row per record, each below the last, its cells written and its height
// read and set. With `settleEachCopy` every copy is followed by a read that
// needs the rows below where the caller counts them.
std::vector<std::uint8_t> walkedFill(const std::filesystem::path &in, const std::filesystem::path &out, int sheet,
                                     const std::vector<int> &models, int dest, int records, bool oneByOne,
                                     bool settleEachCopy, bool decorated = true)
{
    xls::Workbook book;
    book.open(in);
    book.setActiveSheet(sheet);
    if (decorated) {
        book.addPicture(tinyPng(), models[0], 2, models[0] + 1, 3);
        book.insertHPageBreak(models[0]);
        book.mergeCells(models[0], 4, models[0], 5);
    }
    if (!oneByOne)
        book.insertAndCopyRows(models[0], models[0], dest, records);
    for (int i = 0; i < records; ++i) {
        const int row = dest + i;
        if (oneByOne)
            book.insertAndCopyRows(models[std::size_t(i) % models.size()], models[std::size_t(i) % models.size()], row,
                                   1);
        if (settleEachCopy)
            (void)book.hPageBreaks();
        book.setCellText(row, 1, "registo " + std::to_string(i));
        book.setRowHeight(row, book.getRowHeight(row) + i);
        EXPECT_EQ(book.cellText(row, 1), "registo " + std::to_string(i));
    }
    book.deleteRows(models[0], dest - models[0]);
    book.setActiveSheet(1);
    book.save(out);
    return readBytes(out);
}

}   // namespace

// A listing's walk inserts one copy of its model row at a time, each below the
// last; that ends in the very file that one insertion of all the copies gives,
// whatever the template holds: formulas of both sheets, merges, page breaks,
// pictures, charts, names and print titles, or a model row with cells only
// (copied by the walk's shorter way).
TEST(XlsWorkbookEdit, CopiesInsertedOneByOneGiveTheFileOfOneInsertion)
{
    const std::filesystem::path reports = XLS_TEMPLATES;
    struct Case {
        std::string name;
        std::filesystem::path source;   // empty: the xlwt sample
        int sheet, model, dest;
        bool decorated = true;
    } cases[] = {
        {"xlwt sample", {}, 1, 6, 7},
        {"equipment listing", reports / "ListagemEquip.xls", 1, 6, 7},
        {"yearly works analysis", reports / "RelObrasAnual.xls", 2, 8, 9},
        {"equipment listing, a plain model row", reports / "ListagemEquip.xls", 1, 6, 7, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        if (c.source.empty())
            makeXlwtSample(dir / "in.xls");
        else
            std::filesystem::copy_file(c.source, dir / "in.xls");
        const auto walked =
            walkedFill(dir / "in.xls", dir / "walked.xls", c.sheet, {c.model}, c.dest, 300, true, false, c.decorated);
        const auto inserted = walkedFill(dir / "in.xls", dir / "inserted.xls", c.sheet, {c.model}, c.dest, 300, false,
                                         false, c.decorated);
        EXPECT_TRUE(walked == inserted) << "the walked fill differs from the one insertion";
    }
}

// Two model rows copied in turn (equipment and question rows of the open
// problems listing): the same file whether or not the rows below are put back
// after every copy.
TEST(XlsWorkbookEdit, ModelRowsCopiedInTurnGiveTheSameFileWhetherOrNotTheRowsBelowWait)
{
    ScratchDir dir;
    std::filesystem::copy_file(std::filesystem::path(XLS_TEMPLATES) / "EquipProbVistorias.xls", dir / "in.xls");
    const auto waiting = walkedFill(dir / "in.xls", dir / "waiting.xls", 1, {6, 8, 8}, 10, 200, true, false);
    const auto settled = walkedFill(dir / "in.xls", dir / "settled.xls", 1, {6, 8, 8}, 10, 200, true, true);
    EXPECT_TRUE(waiting == settled);
    const std::vector<std::string> facts = xlrdFacts(dir / "waiting.xls");
    for (const char *start :
         {"cell Listagem!A6 registo 0 ", "cell Listagem!A7 registo 1 ", "cell Listagem!A205 registo 199 "})
        EXPECT_TRUE(std::any_of(facts.begin(), facts.end(), [&](const std::string &f) {
            return f.rfind(start, 0) == 0;
        })) << start;
}

// A walk that has found its model row without pictures copies a picture added
// to that row meanwhile with every copy after it, as copies inserted at once do.
TEST(XlsWorkbookEdit, APictureAddedToTheModelRowDuringAWalkGoesWithTheCopiesAfterIt)
{
    ScratchDir dir;
    std::filesystem::copy_file(std::filesystem::path(XLS_TEMPLATES) / "ListagemEquip.xls", dir / "in.xls");
    auto fill = [&](const std::filesystem::path &out, bool oneByOne) {
        xls::Workbook book;
        book.open(dir / "in.xls");
        auto copies = [&](int dest, int count) {
            if (oneByOne)
                for (int k = 0; k < count; ++k)
                    book.insertAndCopyRows(6, 6, dest + k, 1);
            else
                book.insertAndCopyRows(6, 6, dest, count);
        };
        copies(7, 20);
        book.addPicture(tinyPng(), 6, 2, 7, 3);
        copies(27, 20);
        book.deleteRows(6, 1);
        book.save(out);
        return readBytes(out);
    };
    EXPECT_TRUE(fill(dir / "walked.xls", true) == fill(dir / "inserted.xls", false));
}
