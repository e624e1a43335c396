// Cell records as Excel and other writers store them, given as bytes.
#include "xls/CellRecords.h"
#include "xls/RecordIds.h"
#include "xls/Text.h"

#include <gtest/gtest.h>

using namespace xls;

namespace {

// Feeds raw records through a CellTableReader into one CellStore and StringTable, then calls
// finish once after the last record. Cells keep only an index into `strings`, so the two members
// must be read together.
struct Loaded {
    CellStore cells;
    StringTable strings;
    explicit Loaded(const std::vector<Record> &records)
    {
        // Taking index 0 before any record is read lets a LABELSST with index 0 resolve to this
        // string. The checks of EveryValueRecordKind and WrittenTableReadsBackTheSame on
        // "partilhado" depend on it.
        strings.add(u"partilhado");
        CellTableReader reader(cells, strings);
        for (const Record &r : records)
            reader.read(r);
        reader.finish();
    }
    // A missing cell fails the test but still returns a default Cell, so a bad lookup never
    // dereferences null.
    const Cell &at(std::uint32_t row, std::uint16_t col)
    {
        const Cell *c = cells.find(row, col);
        EXPECT_NE(c, nullptr) << row << "," << col;
        static const Cell none;
        return c ? *c : none;
    }
    // Follows the cell's sst index into the string table and returns its UTF-16 text as UTF-8.
    std::string text(std::uint32_t row, std::uint16_t col) { return utf16ToUtf8(strings.at(at(row, col).sst).text); }
};

}   // namespace

// RK values are traced here. 0xAA has low bits 10, which means an integer not divided by 100, so
// the value is 170>>2 = 42. 0x1EF has low bits 11, so 495>>2 = 123 is divided by 100, giving 1.23.
// 0x400A0000 with low bits 00 supplies the top bits of the double 3.25. In the MULRK, 0xFFFFFFAE
// is -82, and -82>>2 = -21.
TEST(XlsCellRecords, EveryValueRecordKind)
{
    Loaded l({
        {rec::LabelSst, {1, 0, 2, 0, 0x0F, 0, 0, 0, 0, 0}},                           // C2: shared string 0
        {rec::Label, {1, 0, 3, 0, 0x0F, 0, 3, 0, 0, 'O', 'l', 0xE1}},                 // D2: "Olá" inline
        {rec::Label, {1, 0, 4, 0, 0x0F, 0, 2, 0, 1, 0xAC, 0x20, 0x41, 0}},            // E2: "€A" in UTF-16
        {rec::RString, {1, 0, 5, 0, 0x0F, 0, 2, 0, 0, 'a', 'b', 1, 0, 1, 0, 6, 0}},   // F2: "ab", one run
        {rec::Rk, {2, 0, 0, 0, 0x0F, 0, 0xAA, 0, 0, 0}},                              // A3: 42
        {rec::Rk, {2, 0, 1, 0, 0x0F, 0, 0xEF, 1, 0, 0}},                              // B3: 123 / 100
        {rec::Rk, {2, 0, 2, 0, 0x0F, 0, 0, 0, 0x0A, 0x40}},                           // C3: 3.25
        {rec::MulRk, {3, 0, 1, 0, 0x10, 0, 0xAE, 0xFF, 0xFF, 0xFF, 0x11, 0, 6, 0, 0, 0, 2, 0}},   // B4: -21, C4: 1
        {rec::Number, {4, 0, 0, 0, 0x0F, 0, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F}},                       // A5: 1.5
        {rec::BoolErr, {4, 0, 1, 0, 0x0F, 0, 1, 0}},                                              // B5: TRUE
        {rec::BoolErr, {4, 0, 2, 0, 0x0F, 0, 0x07, 1}},                                           // C5: #DIV/0!
        {rec::Blank, {4, 0, 3, 0, 0x15, 0}},                                                      // D5: formatted blank
        {rec::MulBlank, {5, 0, 0, 0, 0x15, 0, 0x16, 0, 1, 0}},                                    // A6, B6 blanks
    });
    EXPECT_EQ(l.text(1, 2), "partilhado");
    EXPECT_EQ(l.text(1, 3), "Olá");
    EXPECT_EQ(l.text(1, 4), "€A");
    EXPECT_EQ(l.text(1, 5), "ab");
    EXPECT_EQ(l.strings.at(l.at(1, 5).sst).runs.size(), 4u);
    EXPECT_EQ(l.at(2, 0).number, 42);
    // 1.23 has no exact binary form, so exact equality would be too strict here.
    EXPECT_DOUBLE_EQ(l.at(2, 1).number, 1.23);
    EXPECT_EQ(l.at(2, 2).number, 3.25);
    EXPECT_EQ(l.at(3, 1).number, -21);
    EXPECT_EQ(l.at(3, 1).xf, 0x10);
    EXPECT_EQ(l.at(3, 2).number, 1);
    EXPECT_EQ(l.at(3, 2).xf, 0x11);
    EXPECT_EQ(l.at(4, 0).number, 1.5);
    EXPECT_EQ(l.at(4, 1).kind, Cell::Kind::Boolean);
    EXPECT_EQ(l.at(4, 2).kind, Cell::Kind::Error);
    EXPECT_EQ(errorText(l.at(4, 2).code), "#DIV/0!");
    EXPECT_EQ(l.at(4, 3).xf, 0x15);
    // The MULBLANK lists one XF per column from column 0 to the last column, 1. The second XF,
    // 0x16, therefore goes to B6.
    EXPECT_EQ(l.at(5, 1).xf, 0x16);
}

TEST(XlsCellRecords, FormulaWithTextResultAndSharedFormula)
{
    const std::uint8_t flagsShared = 0x08;
    // A1's result field ends in 0xFFFF and starts with byte 0, which marks a text result. The
    // STRING record that follows supplies that text.
    Loaded l({
        // A1: formula whose cached result is a text, given by the STRING record after it.
        {rec::Formula,
         {0, 0, 0, 0, 0x0F, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 5, 0, 0x24, 1, 0, 1, 0xC0}},
        {rec::String, {3, 0, 0, 'f', 'i', 'm'}},
        // B3, B4: =A3*2, =A4*2 shared: PtgExp to B3, then SHRFMLA with PtgRefN(0 rows, -1 col) * 2
        {rec::Formula,
         {2, 0, 1, 0, 0x0F, 0, 0, 0, 0, 0, 0, 0, 0x18, 0x40, flagsShared, 0, 0, 0, 0, 0, 5, 0, 0x01, 2, 0, 1, 0}},
        {rec::SharedFormula, {2, 0, 3, 0, 1, 1, 0, 2, 9, 0, 0x2C, 0, 0, 0xFF, 0xC0, 0x1E, 2, 0, 0x05}},
        {rec::Formula,
         {3, 0, 1, 0, 0x0F, 0, 0, 0, 0, 0, 0, 0, 0x20, 0x40, flagsShared, 0, 0, 0, 0, 0, 5, 0, 0x01, 2, 0, 1, 0}},
    });
    for (auto [row, col] : {std::pair{0u, 0}, {2u, 1}, {3u, 1}})
        ASSERT_EQ(l.at(row, std::uint16_t(col)).kind, Cell::Kind::Formula) << row;
    const Formula &text = *l.at(0, 0).formula;
    EXPECT_TRUE(text.hasString);
    EXPECT_EQ(utf16ToUtf8(text.string), "fim");
    // Each shared cell now holds its own tokens: =A3*2 and =A4*2.
    const Formula &b3 = *l.at(2, 1).formula;
    const Formula &b4 = *l.at(3, 1).formula;
    // For B3 (row 2, column 1), PtgRefN row offset 0 and column byte 0xFF, an offset of -1, become
    // PtgRef row 2, column 0, which is A3. The PtgInt 2 and PtgMul tokens are copied unchanged.
    EXPECT_EQ(Bytes(b3.body.begin() + Formula::kTokens, b3.body.end()), (Bytes{0x24, 2, 0, 0, 0xC0, 0x1E, 2, 0, 0x05}));
    EXPECT_EQ(Bytes(b4.body.begin() + Formula::kTokens, b4.body.end()), (Bytes{0x24, 3, 0, 0, 0xC0, 0x1E, 2, 0, 0x05}));
    EXPECT_EQ(b4.body[8] & 0x08, 0) << "no longer marked shared";
}

TEST(XlsCellRecords, WrittenTableReadsBackTheSame)
{
    // Row height bytes 0x58 0x02 give 600. The MULBLANK covers columns 3 to 5 of row 1, so F2 gets
    // XF 0x17.
    Loaded l({
        {rec::Row, {1, 0, 0, 0, 3, 0, 0x58, 0x02, 0, 0, 0, 0, 0x40, 0x01, 0x0F, 0}},
        {rec::LabelSst, {1, 0, 2, 0, 0x0F, 0, 0, 0, 0, 0}},
        {rec::Number, {1, 0, 0, 0, 0x0F, 0, 0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xB9, 0x3F}},   // 0.1: no RK form
        {rec::MulBlank, {1, 0, 3, 0, 0x15, 0, 0x16, 0, 0x17, 0, 5, 0}},
    });
    RecordWriter out;
    // One returned offset is expected, because every cell here lies in row 1.
    std::vector<std::uint32_t> dbcells = writeCellTable(out, l.cells);
    ASSERT_EQ(dbcells.size(), 1u);
    Reader in(out.bytes());
    std::vector<Record> records;
    // Splits the written stream back into records until no bytes remain.
    while (in.left())
        records.push_back(readRecord(in));
    ASSERT_EQ(records.front().id, rec::Row);
    EXPECT_EQ(get16(records.front().data, 6), 600) << "row height kept";
    EXPECT_EQ(records.back().id, rec::DbCell);
    // All records except the trailing DBCELL are fed back in.
    Loaded back(std::vector<Record>(records.begin(), records.end() - 1));
    EXPECT_EQ(back.at(1, 0).number, 0.1);
    EXPECT_EQ(back.text(1, 2), "partilhado");
    EXPECT_EQ(back.at(1, 5).xf, 0x17);
    EXPECT_EQ(back.cells.findRow(1)->height, 600);
}

// Every record written is checked: the size its header declares must be the
// count of bytes that follow it, and no record may pass the format's limit.
TEST(XlsCellRecords, WriterChecksTheDeclaredSizeOfEveryRecord)
{
    RecordWriter out;
    // A ROW record is declared as 16 bytes, but only 4 are written, so the writer throws.
    EXPECT_THROW(out.write(rec::Row, 16, [](Bytes &b) { put32(b, 1); }), std::logic_error);
    // Writing more bytes than declared also throws.
    EXPECT_THROW(out.write(rec::Rk, 10, [](Bytes &b) { b.resize(b.size() + 12); }), std::logic_error);
    EXPECT_THROW(out.write(rec::Sst, Bytes(rec::kMaxData + 1, 0)), std::logic_error);
    RecordWriter fine;
    fine.write(rec::Dimensions, 14, [](Bytes &b) { b.resize(b.size() + 14); });
    fine.write(rec::Sst, Bytes(rec::kMaxData, 0));
    // Each record adds a 4-byte header to its data, so the position is 4 + 14 + 4 + kMaxData.
    EXPECT_EQ(fine.pos(), 4 + 14 + 4 + rec::kMaxData);
}
