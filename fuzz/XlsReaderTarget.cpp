// Arbitrary bytes for the workbook reader. A file the reader accepts then goes
// through what a report does to a template (rows copied and deleted, cells and
// formats written, a picture added) and is saved; what the engine saved must
// open again. xls::FormatError is the one expected answer to a bad file:
// anything else (a crash, a hang, a leak, undefined behaviour, another
// exception, an unreadable saved file) is a finding.
#include "xls/Workbook.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// One pair of files per process: libFuzzer's jobs and forks each have their own.
std::string scratch(const char *suffix)
{
    const char *dir = std::getenv("TMPDIR");
    return std::string(dir ? dir : "/tmp") + "/tarnelo-xls-fuzz-" + std::to_string(getpid()) + suffix;
}

// The smallest PNG: one transparent pixel.
const std::vector<std::uint8_t> kPng{0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48,
                                     0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
                                     0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x44, 0x41, 0x54, 0x78,
                                     0x9C, 0x63, 0x00, 0x01, 0x00, 0x00, 0x05, 0x00, 0x01, 0x0D, 0x0A, 0x2D, 0xB4, 0x00,
                                     0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

void exercise(xls::Workbook &book)
{
    for (int sheet = 1; sheet <= std::min(book.sheetCount(), 3); ++sheet) {
        book.setActiveSheet(sheet);
        (void)book.sheetName(sheet);
        for (int row = 1; row <= 12; ++row)
            for (int col = 1; col <= 8; ++col)
                (void)book.cellText(row, col);
        (void)book.getCellFormatDef(2, 2);
        (void)book.getRowHeight(3);
        (void)book.hPageBreaks();
        book.insertAndCopyRows(2, 3, 4, 2);
        book.deleteRows(1, 1);
        book.setCellText(1, 1, "fuzz");
        book.setCellNumber(2, 2, 0.5);
        xls::CellFormat format = book.getCellFormatDef(1, 1);
        format.font.setBold(true);
        format.font.colorIndex = static_cast<std::uint16_t>(book.nearestColorIndex(200, 10, 10));
        book.setCellFormat(1, 1, book.addFormat(format));
        book.mergeCells(5, 1, 5, 2);
        book.insertHPageBreak(6);
        book.setRowHeight(4, 400);
        book.addPicture(kPng, 7, 1, 9, 3);
    }
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const std::string input = scratch(".xls");
    static const std::string output = scratch("-saved.xls");
    {
        std::ofstream out(input, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
    }
    xls::Workbook book;
    try {
        book.open(input);
        exercise(book);
    } catch (const xls::FormatError &) {
        return 0;   // a clear refusal of a bad file
    }
    book.save(output);
    xls::Workbook again;
    try {
        again.open(output);
    } catch (const xls::FormatError &e) {
        std::fprintf(stderr, "the engine saved a file it cannot read: %s\n", e.what());
        std::abort();
    }
    return 0;
}
