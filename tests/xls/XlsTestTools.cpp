/*
 * Test helpers that drive outside programs through the shell and collect their output. run pipes a
 * command with stderr merged in, records a gtest failure on a nonzero exit and then returns an
 * empty string. The xlrd, xlwt and LibreOffice helpers build their command lines on top of run.
 * ScratchDir gives each test a randomly named folder under the system temp directory and deletes
 * it, with everything inside, on destruction. The byte helpers read and write whole files in
 * binary mode.
 */
#include "XlsTestTools.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

namespace xlstest {

ScratchDir::ScratchDir()
{
    std::random_device rd;
    // Two random_device draws, printed in decimal and joined, name the folder, e.g.
    // xls-test-12345678904242.
    m_path = std::filesystem::temp_directory_path() / ("xls-test-" + std::to_string(rd()) + std::to_string(rd()));
    // This create_directories overload throws filesystem_error if the folder cannot be made, so a
    // test never starts without its folder.
    std::filesystem::create_directories(m_path);
}

ScratchDir::~ScratchDir()
{
    // The error_code overload keeps the destructor from throwing when removal fails; the error is
    // simply dropped.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::string run(const std::string &command)
{
    std::string out;
    // Appending 2>&1 puts the tool's error messages into the captured text, so the failure report
    // below shows them.
    FILE *pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) {
        ADD_FAILURE() << "cannot run " << command;
        return out;
    }
    std::array<char, 4096> buf;
    std::size_t n;
    // fread returns 0 at end of stream or on a read error; either way the loop stops with what was
    // read so far.
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0)
        out.append(buf.data(), n);
    // pclose yields the wait status, so any nonzero status, including a killed process, counts as
    // failure; the output is reported, but the caller gets "".
    int status = pclose(pipe);
    if (status != 0) {
        ADD_FAILURE() << command << " failed:\n" << out;
        return "";
    }
    return out;
}

std::string python()
{
    return "/usr/bin/python3";
}

std::string script(const std::string &name)
{
    return (std::filesystem::path(XLS_TEST_SCRIPTS) / name).string();
}

std::vector<std::string> xlrdFacts(const std::filesystem::path &workbook)
{
    // A failed run gives "", so the list comes back empty and hasFact then finds nothing.
    std::istringstream in(run(python() + " " + script("xlrd_dump.py") + " '" + workbook.string() + "'"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Only an exact whole-line match counts; nothing is trimmed or compared case-insensitively.
bool hasFact(const std::vector<std::string> &facts, const std::string &fact)
{
    for (const std::string &f : facts)
        if (f == fact)
            return true;
    return false;
}

void makeXlwtSample(const std::filesystem::path &target)
{
    // Output is discarded; a failure shows only through run's ADD_FAILURE.
    run(python() + " " + script("make_xlwt_sample.py") + " '" + target.string() + "'");
}

std::filesystem::path convertWithLibreOffice(const std::filesystem::path &workbook, const std::string &format,
                                             const std::filesystem::path &outDir)
{
    std::filesystem::path profile = outDir / "lo-profile";
    // UserInstallation points LibreOffice at a profile folder inside outDir instead of the user's
    // default one.
    run("soffice -env:UserInstallation=file://" + profile.string() + " --headless --convert-to " + format
        + " --outdir '" + outDir.string() + "' '" + workbook.string() + "'");
    // The path is derived, not checked: book.xls with "pdf" gives outDir/book.pdf whether or not
    // the conversion produced it.
    return outDir / (workbook.stem().string() + "." + format);
}

std::string sheetCsvByLibreOffice(const std::filesystem::path &workbook, int sheet,
                                  const std::filesystem::path &parentDir)
{
    std::filesystem::path profile = parentDir / "lo-profile";
    // Each sheet number gets its own csv-N folder, so the exports of different sheets never
    // overwrite each other.
    std::filesystem::path outDir = parentDir / ("csv-" + std::to_string(sheet));
    std::filesystem::create_directories(outDir);
    // Comma, quote, UTF-8, first line 1, ..., the sheet to export.
    std::string filter =
        "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false," + std::to_string(sheet);
    run("soffice -env:UserInstallation=file://" + profile.string() + " --headless --convert-to '" + filter
        + "' --outdir '" + outDir.string() + "' '" + workbook.string() + "'");
    std::filesystem::path csv;
    // The last matching .csv the iterator yields wins; if none matches, csv stays empty, the
    // ifstream fails to open and "" comes back.
    for (const auto &entry : std::filesystem::directory_iterator(outDir))
        if (entry.path().extension() == ".csv" && entry.path().stem().string().rfind(workbook.stem().string(), 0) == 0)
            csv = entry.path();
    std::ifstream in(csv);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::uint8_t> readBytes(const std::filesystem::path &file)
{
    std::ifstream in(file, std::ios::binary);
    // istreambuf_iterator copies raw bytes without skipping whitespace; a file that cannot be
    // opened gives an empty vector.
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::filesystem::path &file, const std::vector<std::uint8_t> &bytes)
{
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<std::uint8_t> tinyPng()
{
    // 2x2 RGB, red, made once with a PNG encoder.
    return {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44,
            0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x02, 0x00, 0x00, 0x00, 0xFD,
            0xD4, 0x9A, 0x73, 0x00, 0x00, 0x00, 0x10, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8,
            0xCF, 0xC0, 0x00, 0x44, 0x0C, 0x10, 0x0A, 0x00, 0x1F, 0xEE, 0x03, 0xFD, 0x8B, 0x5F, 0x14,
            0xD4, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
}

}   // namespace xlstest
