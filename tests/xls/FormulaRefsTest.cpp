// Row references inside formula tokens, with token bytes as Excel writes them.
#include "xls/FormulaRefs.h"

#include <gtest/gtest.h>

using xls::Bytes;

namespace {

Bytes moved(Bytes tokens, std::uint32_t first, std::int32_t count, bool sameSheet = true)
{
    EXPECT_TRUE(xls::moveRowReferences(tokens, 0, tokens.size(), {first, count}, sameSheet,
                                       [](std::uint16_t ixti) { return ixti == 0; }));
    return tokens;
}

}   // namespace

TEST(XlsFormulaRefs, MovingRowsTable)
{
    struct Case {
        const char *what;
        Bytes in;
        std::uint32_t first;
        std::int32_t count;
        Bytes out;
    };
    const Case cases[] = {
        // =B6 (PtgRef, row 5, relative row and column)
        {"ref below insertion moves", {0x24, 5, 0, 1, 0xC0}, 3, 2, {0x24, 7, 0, 1, 0xC0}},
        {"ref above insertion stays", {0x24, 5, 0, 1, 0xC0}, 6, 2, {0x24, 5, 0, 1, 0xC0}},
        {"value-class ref too", {0x44, 5, 0, 1, 0xC0}, 0, 1, {0x44, 6, 0, 1, 0xC0}},
        // =SUM(B6:B7): PtgArea rows 5..6 then PtgFuncVar
        {"area grows with rows inserted inside",
         {0x25, 5, 0, 6, 0, 1, 0xC0, 1, 0xC0, 0x22, 1, 4, 0},
         6,
         3,
         {0x25, 5, 0, 9, 0, 1, 0xC0, 1, 0xC0, 0x22, 1, 4, 0}},
        {"area shrinks when rows inside go",
         {0x25, 5, 0, 9, 0, 1, 0xC0, 1, 0xC0},
         6,
         -2,
         {0x25, 5, 0, 7, 0, 1, 0xC0, 1, 0xC0}},
        {"deleted ref becomes #REF!", {0x24, 5, 0, 1, 0xC0}, 5, -1, {0x2A, 5, 0, 1, 0xC0}},
        {"deleted area becomes #REF!",
         {0x25, 5, 0, 6, 0, 1, 0xC0, 1, 0xC0},
         4,
         -4,
         {0x2B, 5, 0, 6, 0, 1, 0xC0, 1, 0xC0}},
        {"whole column stays",
         {0x25, 0, 0, 0xFF, 0xFF, 1, 0xC0, 1, 0xC0},
         3,
         2,
         {0x25, 0, 0, 0xFF, 0xFF, 1, 0xC0, 1, 0xC0}},
        // ="a"&B6 with a string token and an attribute token before the reference
        {"walks over strings and attributes",
         {0x17, 1, 0, 'a', 0x19, 0x01, 0, 0, 0x24, 5, 0, 1, 0xC0, 0x08},
         0,
         1,
         {0x17, 1, 0, 'a', 0x19, 0x01, 0, 0, 0x24, 6, 0, 1, 0xC0, 0x08}},
        // =Dados!B6 (PtgRef3d, extern sheet 0 is the moving sheet; 1 is another)
        {"3D ref into the moving sheet", {0x3A, 0, 0, 5, 0, 1, 0xC0}, 2, 1, {0x3A, 0, 0, 6, 0, 1, 0xC0}},
        {"3D ref into another sheet", {0x3A, 1, 0, 5, 0, 1, 0xC0}, 2, 1, {0x3A, 1, 0, 5, 0, 1, 0xC0}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(moved(c.in, c.first, c.count), c.out) << c.what;
}

TEST(XlsFormulaRefs, PlainRefsOfAnotherSheetDoNotMove)
{
    EXPECT_EQ(moved({0x24, 5, 0, 1, 0xC0}, 0, 1, false), (Bytes{0x24, 5, 0, 1, 0xC0}));
}

TEST(XlsFormulaRefs, UnknownTokensLeaveTheFormulaAlone)
{
    Bytes tokens{0x24, 5, 0, 1, 0xC0, 0x2F, 0};
    EXPECT_FALSE(xls::moveRowReferences(tokens, 0, tokens.size(), {0, 1}, true, nullptr));
    EXPECT_EQ(tokens, (Bytes{0x24, 5, 0, 1, 0xC0, 0x2F, 0}));
}

TEST(XlsFormulaRefs, CopiedFormulaRelativeRowsFollowAbsoluteStay)
{
    // =B6*$B$2 copied 3 rows down gives =B9*$B$2
    Bytes tokens{0x24, 5, 0, 1, 0xC0, 0x24, 1, 0, 1, 0x00, 0x05};
    EXPECT_TRUE(xls::offsetRelativeRows(tokens, 0, tokens.size(), 3));
    EXPECT_EQ(tokens, (Bytes{0x24, 8, 0, 1, 0xC0, 0x24, 1, 0, 1, 0x00, 0x05}));
}

TEST(XlsFormulaRefs, SharedFormulaBecomesTheCellsOwn)
{
    // PtgRefN "one row up, same column" in the cell (row 9, column 2) is B9... row 8, column 1.
    Bytes tokens{0x2C, 0xFF, 0xFF, 0xFF, 0xC0};
    EXPECT_TRUE(xls::unshareTokens(tokens, 0, tokens.size(), 9, 2));
    EXPECT_EQ(tokens, (Bytes{0x24, 8, 0, 1, 0xC0}));
}
