/*
 * Checks columnwidths::fit against a table of cases. Spare room goes to the last column. When room
 * is short, the widest columns are narrowed, but never below their least width, even if the total
 * then passes the room.
 */
#include "logic/ColumnWidths.h"

#include <gtest/gtest.h>

namespace {

TEST(ColumnWidths, TheColumnsFitTheRoomWithTheWidestNarrowed)
{
    const struct {
        const char *name;
        std::vector<int> needed, least;
        int room;
        std::vector<int> widths;
    } cases[] = {
        {"room to spare: the last column takes it", {30, 40, 50}, {20, 20, 20}, 200, {30, 40, 130}},
        {"exactly the room", {30, 40, 50}, {20, 20, 20}, 120, {30, 40, 50}},
        {"one long text, last", {30, 40, 900}, {20, 20, 60}, 300, {30, 40, 230}},
        {"one long text, not last: the last keeps its width", {30, 900, 50}, {20, 60, 40}, 300, {30, 220, 50}},
        {"two long texts share the room", {30, 500, 400, 60}, {20, 40, 40, 50}, 400, {30, 155, 155, 60}},
        {"never narrower than a caption", {30, 900, 50}, {20, 280, 40}, 300, {20, 280, 40}},
        {"captions alone need more: they pass the edge", {300, 900}, {200, 250}, 300, {200, 250}},
        {"no shown column", {}, {}, 300, {}},
    };
    // Example: needed {30,500,400,60} in room 400 leaves 400-30-60 = 310 for the two wide columns,
    // so each gets 155.
    for (const auto &c : cases)
        EXPECT_EQ(columnwidths::fit(c.needed, c.least, c.room), c.widths) << c.name;
}

}   // namespace
