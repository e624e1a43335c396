// The memory closed workbooks give back: served again to the next blocks of
// its size, kept within its bound, and invisible in what later workbooks write.
#include "xls/Recycling.h"
#include "XlsTestTools.h"
#include "xls/Workbook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

using namespace xlstest;
namespace recycling = xls::recycling;

TEST(XlsRecycling, AGivenBackBlockServesTheNextOfItsSize)
{
    struct Case {
        std::size_t given, taken;   // bytes
    } cases[] = {{300, 290}, {8000, 6000}, {3 << 20, (3 << 20) - 100}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.given);
        void *block = recycling::take(c.given);
        recycling::give(block, c.given);
        void *again = recycling::take(c.taken);
        EXPECT_EQ(again, block);
        recycling::give(again, c.taken);
    }

    recycling::takeBuffer();   // whatever buffer a save before left
    xls::Bytes buffer;
    buffer.reserve(1 << 20);
    const std::uint8_t *data = buffer.data();
    recycling::giveBuffer(std::move(buffer));
    const xls::Bytes next = recycling::takeBuffer();
    EXPECT_EQ(next.data(), data);
    EXPECT_TRUE(next.empty());
}

TEST(XlsRecycling, KeepsNoMoreThanItsBound)
{
    constexpr std::size_t block = 4 << 20;
    std::vector<void *> blocks;
    for (std::size_t given = 0; given < 2 * recycling::kMaxKept; given += block)
        blocks.push_back(recycling::take(block));
    for (void *b : blocks)
        recycling::give(b, block);
    EXPECT_LE(recycling::kept(), recycling::kMaxKept);
    EXPECT_GE(recycling::kept(), recycling::kMaxKept - block);
}

namespace {

// A listing of `records` records on the equipment listing template; its bytes.
std::vector<std::uint8_t> listing(const std::filesystem::path &out, int records, const std::string &text)
{
    xls::Workbook book;
    book.open(std::filesystem::path(XLS_TEMPLATES) / "ListagemEquip.xls");
    for (int i = 0; i < records; ++i) {
        const int row = 7 + i;
        book.insertAndCopyRows(6, 6, row, 1);
        book.setCellInteger(row, 1, i + 1);
        book.setCellText(row, 2, text + std::to_string(i % 97));
        book.setCellText(row, 3, "EXT-" + std::to_string(i));
        book.setCellNumber(row, 4, i * 0.25);
    }
    book.deleteRows(6, 1);
    book.save(out);
    return readBytes(out);
}

}   // namespace

// A fill after other workbooks, whose memory it reuses, writes what it wrote before them.
TEST(XlsRecycling, AFillWritesTheSameBytesInTheMemoryOfWorkbooksBeforeIt)
{
    ScratchDir dir;
    const std::vector<std::uint8_t> first = listing(dir / "first.xls", 500, "Sala ");
    EXPECT_GT(recycling::kept(), 0u) << "the closed workbook's memory is kept for the next";
    listing(dir / "bigger.xls", 3000, std::string(200, 'x') + " ção ");
    {
        xls::Workbook other;
        makeXlwtSample(dir / "sample.xls");
        other.open(dir / "sample.xls");
        other.insertAndCopyRows(6, 6, 7, 400);
        other.setCellText(8, 2, "outro");
        other.save(dir / "sample-out.xls");
    }
    EXPECT_TRUE(listing(dir / "again.xls", 500, "Sala ") == first);
}

// Threads taking and giving back blocks at once never get the same block:
// each fills its block with its own mark and finds it there until it gives
// the block back (an export and an import may fill workbooks side by side).
TEST(XlsRecycling, ThreadsTakingAndGivingAtOnceNeverShareABlock)
{
    std::atomic<int> clashes{0};
    std::vector<std::thread> threads;
    for (unsigned char mark = 1; mark <= 4; ++mark)
        threads.emplace_back([mark, &clashes] {
            std::vector<std::pair<void *, std::size_t>> held;
            for (int i = 0; i < 20000; ++i) {
                const std::size_t bytes = 16 + 48 * std::size_t(i % 7);
                void *block = recycling::take(bytes);
                std::memset(block, mark, bytes);
                held.emplace_back(block, bytes);
                if (held.size() == 8 || i % 5 == 0) {
                    for (auto [b, n] : held) {
                        const auto *p = static_cast<const unsigned char *>(b);
                        if (std::any_of(p, p + n, [mark](unsigned char c) { return c != mark; }))
                            ++clashes;
                        recycling::give(b, n);
                    }
                    held.clear();
                }
            }
            for (auto [b, n] : held)
                recycling::give(b, n);
        });
    for (std::thread &t : threads)
        t.join();
    EXPECT_EQ(clashes, 0);
    EXPECT_LE(recycling::kept(), recycling::kMaxKept);
}
