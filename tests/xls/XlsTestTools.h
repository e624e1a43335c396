#pragma once
// Helpers of the workbook engine's tests: scratch folders, the independent
// readers (python3-xlrd, LibreOffice) and sample workbooks made by other writers.
#include <filesystem>
#include <string>
#include <vector>

namespace xlstest {

// A fresh folder for one test, removed when the object goes.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    std::filesystem::path operator/(const std::string &name) const { return m_path / name; }
    const std::filesystem::path &path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// Runs a shell command; fails the test (and returns "") when it exits non-zero.
std::string run(const std::string &command);
std::string python();
std::string script(const std::string &name);

// What xlrd reads, one fact a line (see scripts/xlrd_dump.py).
std::vector<std::string> xlrdFacts(const std::filesystem::path &workbook);
bool hasFact(const std::vector<std::string> &facts, const std::string &fact);

// The workbook of scripts/make_xlwt_sample.py.
void makeXlwtSample(const std::filesystem::path &target);
// LibreOffice's conversion of a workbook into `format` (xlsx, pdf) in `outDir`.
std::filesystem::path convertWithLibreOffice(const std::filesystem::path &workbook, const std::string &format,
                                             const std::filesystem::path &outDir);
// The values of one sheet (1-based) as LibreOffice computes them, as UTF-8 CSV text.
std::string sheetCsvByLibreOffice(const std::filesystem::path &workbook, int sheet,
                                  const std::filesystem::path &outDir);

std::vector<std::uint8_t> readBytes(const std::filesystem::path &file);
void writeBytes(const std::filesystem::path &file, const std::vector<std::uint8_t> &bytes);
// A small valid PNG image (a 2x2 red square).
std::vector<std::uint8_t> tinyPng();

}   // namespace xlstest
