// Broken, truncated and hostile files give a FormatError, never a crash or a hang.
#include "XlsTestTools.h"
#include "xls/CompoundFile.h"
#include "xls/Workbook.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

// The fuzz target (fuzz/XlsReaderTarget.cpp): opens the bytes, edits the
// workbook as a report does, saves it and opens the result again.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);

using namespace xlstest;

namespace {

// Opens bytes as a workbook: succeeds or throws FormatError; anything else fails the test.
void openOrRefuse(const ScratchDir &dir, const std::vector<std::uint8_t> &bytes)
{
    writeBytes(dir / "broken.xls", bytes);
    xls::Workbook book;
    try {
        book.open((dir / "broken.xls").string());
        book.save((dir / "resaved.xls").string());
    } catch (const xls::FormatError &) {}
}

}   // namespace

TEST(XlsDamagedFile, NotAWorkbookAtAll)
{
    ScratchDir dir;
    for (std::vector<std::uint8_t> bytes :
         {std::vector<std::uint8_t>{}, std::vector<std::uint8_t>(10, 0), std::vector<std::uint8_t>(4096, 0xFF)}) {
        writeBytes(dir / "x.xls", bytes);
        xls::Workbook book;
        EXPECT_THROW(book.open((dir / "x.xls").string()), xls::FormatError);
    }
}

TEST(XlsDamagedFile, TruncatedAndCorruptedCopiesOfARealWorkbook)
{
    ScratchDir dir;
    makeXlwtSample(dir / "in.xls");
    const std::vector<std::uint8_t> good = readBytes(dir / "in.xls");
    for (std::size_t length = 0; length < good.size(); length += 61)
        openOrRefuse(dir, std::vector<std::uint8_t>(good.begin(), good.begin() + long(length)));
    std::mt19937 random(12345);
    for (int round = 0; round < 400; ++round) {
        std::vector<std::uint8_t> bytes = good;
        int flips = 1 + int(random() % 8);
        for (int k = 0; k < flips; ++k)
            bytes[random() % bytes.size()] = std::uint8_t(random());
        openOrRefuse(dir, bytes);
    }
}

TEST(XlsDamagedFile, SectorChainThatLoopsIsRefused)
{
    ScratchDir dir;
    makeXlwtSample(dir / "in.xls");
    std::vector<std::uint8_t> bytes = readBytes(dir / "in.xls");
    ASSERT_GT(bytes.size(), 1024u);
    // Point every allocation-table entry at sector 0: every chain becomes a loop.
    std::uint32_t fatSector = std::uint32_t(bytes[0x4C] | bytes[0x4D] << 8 | bytes[0x4E] << 16 | bytes[0x4F] << 24);
    std::size_t at = (fatSector + 1) * 512;
    for (std::size_t k = 0; k < 128; ++k) {
        if (k == fatSector)
            continue;
        for (int b = 0; b < 4; ++b)
            bytes[at + k * 4 + b] = 0;
    }
    writeBytes(dir / "loop.xls", bytes);
    xls::Workbook book;
    EXPECT_THROW(book.open((dir / "loop.xls").string()), xls::FormatError);
}

// Inputs that once made the engine fail otherwise than with a FormatError, each
// named after the fault it showed, replayed through the fuzz target.
TEST(XlsDamagedFile, KeptFindingsAreAnsweredWithAFormatError)
{
    int replayed = 0;
    for (const auto &entry : std::filesystem::directory_iterator(XLS_DAMAGED_SAMPLES)) {
        SCOPED_TRACE(entry.path().filename().string());
        const std::vector<std::uint8_t> bytes = readBytes(entry.path());
        EXPECT_NO_THROW(LLVMFuzzerTestOneInput(bytes.data(), bytes.size()));
        ++replayed;
    }
    EXPECT_GT(replayed, 0);
}

// An XF record shorter than the format's 20 bytes is refused when the file opens.
TEST(XlsDamagedFile, XfRecordOfTwoBytesIsRefusedOnOpening)
{
    xls::Workbook book;
    EXPECT_THROW(book.open(std::filesystem::path(XLS_DAMAGED_SAMPLES) / "xf-record-of-two-bytes-then-add-format.xls"),
                 xls::FormatError);
}
