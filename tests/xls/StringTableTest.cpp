// The shared string table across CONTINUE records, as Excel splits it.
#include "xls/StringTable.h"
#include "xls/RecordIds.h"
#include "xls/Text.h"

#include <gtest/gtest.h>

using namespace xls;

namespace {

StringTable parse(const std::vector<Record> &records)
{
    std::vector<const Record *> view;
    for (const Record &r : records)
        view.push_back(&r);
    StringTable t;
    t.parse(view);
    return t;
}

}   // namespace

TEST(XlsStringTable, StringSplitAcrossContinueChangesWidth)
{
    // "abcd€" : "ab" compressed in the SST, the rest in a CONTINUE whose option byte says wide.
    StringTable t = parse({
        {rec::Sst, {2, 0, 0, 0, 2, 0, 0, 0, 5, 0, 0, 'a', 'b'}},
        {rec::Continue, {1, 'c', 0, 'd', 0, 0xAC, 0x20, 1, 0, 0, 'z'}},
    });
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(utf16ToUtf8(t.at(0).text), "abcd€");
    EXPECT_EQ(utf16ToUtf8(t.at(1).text), "z");
}

TEST(XlsStringTable, RunsAndPhoneticDataAreKept)
{
    StringTable t = parse(
        {{rec::Sst, {1, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0x0C, 1, 0, 3, 0, 0, 0, 'h', 'i', 0, 0, 5, 0, 0xA, 0xB, 0xC}}});
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t.at(0).runs, (Bytes{0, 0, 5, 0}));
    EXPECT_EQ(t.at(0).phonetic, (Bytes{0xA, 0xB, 0xC}));
}

TEST(XlsStringTable, WrittenTableReadsBackAcrossManyRecords)
{
    StringTable t;
    std::vector<std::u16string> texts;
    for (int i = 0; i < 4000; ++i) {
        std::u16string s = utf8ToUtf16("linha " + std::to_string(i) + (i % 3 ? " ção €" : " plain"));
        texts.push_back(s);
        t.add(s);
    }
    std::u16string huge(20000, u'ç');
    texts.push_back(huge);
    t.add(huge);
    t.add(SharedString{u"rico", {0, 0, 6, 0, 2, 0, 7, 0}, {}});
    RecordWriter out;
    t.write(out, 4002);
    Reader in(out.bytes());
    std::vector<Record> records;
    while (in.left())
        records.push_back(readRecord(in));
    ASSERT_GT(records.size(), 3u);
    EXPECT_EQ(records.front().id, rec::Sst);
    EXPECT_EQ(records.back().id, rec::ExtSst);
    for (std::size_t i = 1; i + 1 < records.size(); ++i)
        EXPECT_EQ(records[i].id, rec::Continue);
    records.pop_back();
    StringTable back = parse(records);
    ASSERT_EQ(back.size(), texts.size() + 1);
    for (std::size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(back.at(std::uint32_t(i)).text, texts[i]) << i;
    EXPECT_EQ(back.at(std::uint32_t(texts.size())).runs.size(), 8u);
}

// Texts added again, after the table has grown many times over, are the ones
// stored first; a string with formatting runs is never shared by a plain one.
TEST(XlsStringTable, AnEqualTextIsFoundAgainAfterTheTableGrows)
{
    StringTable t;
    const std::uint32_t rich = t.add(SharedString{u"EXT-7", {0, 0, 6, 0}, {}});
    std::vector<std::uint32_t> first;
    for (int i = 0; i < 20000; ++i)
        first.push_back(t.add(utf8ToUtf16("EXT-" + std::to_string(i))));
    EXPECT_EQ(t.size(), 20001u);
    EXPECT_NE(first[7], rich);
    for (int i = 0; i < 20000; i += 7)
        EXPECT_EQ(t.add(utf8ToUtf16("EXT-" + std::to_string(i))), first[std::size_t(i)]) << i;
    EXPECT_EQ(t.size(), 20001u);
    EXPECT_EQ(t.at(rich).runs.size(), 4u);
    EXPECT_TRUE(t.at(first[7]).runs.empty());
}

TEST(XlsStringTable, TextsOfOneHashAreToldApartUnitByUnit)
{
    // One hash for every text, so that each lookup compares the texts
    // themselves: texts of every length up to 12 and their copies with one
    // unit changed, at each place, stay apart; each is found again.
    StringTable t;
    std::vector<std::u16string> texts;
    for (std::size_t n = 0; n <= 12; ++n) {
        const std::u16string base = std::u16string(u"abcdefghijkl").substr(0, n);
        texts.push_back(base);
        for (std::size_t at = 0; at < n; ++at) {
            std::u16string changed = base;
            changed[at] = u'\u00E9';
            texts.push_back(changed);
        }
    }
    std::vector<std::uint32_t> index;
    for (const std::u16string &text : texts)
        index.push_back(t.add(text, 42));
    EXPECT_EQ(t.size(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(t.add(texts[i], 42), index[i]) << i;
        EXPECT_EQ(std::u16string(t.at(index[i]).text), texts[i]) << i;
    }
    EXPECT_EQ(t.size(), texts.size());
}
