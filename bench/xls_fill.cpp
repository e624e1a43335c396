// The listing fill every report does, at 1,000 to 60,000 records: open the
// template, insert a copy of the model row (row 6) at rows 7 onwards, one
// record at a time, and write 8 cells in each (a number, a date text, four
// texts, two numbers), delete the model row, save. per_record is the time of
// one record; it stays flat when the fill is linear. WriteFloor is the time
// to write the bytes such a fill saves to a file, the least a save can cost.
// tools/xlsbench/run.sh runs the fill beside Apache POI HSSF doing the same
// (tools/xlsbench/PoiFill.java) on the same template.
//
//   build/bin/xls_fill [--benchmark_filter=FillListing/10000]
//   build/bin/xls_fill --fill PREFIX RUNS RECORDS...
// The second form fills each size once unmeasured, smallest first ("engine
// RECORDS cold fill+save ms: WALL peak RSS MB: PEAK", the process's peak so
// far, which is that size's), then RUNS times every size one after the other
// (in turn from the smallest and from the largest), each under a new name and
// over the file just saved, without Google Benchmark, and prints a line per
// fill, "engine RECORDS new-file fill+save ms: WALL cpu ms: CPU floor ms:
// FLOOR" (or "replacing"), as run.sh reads it: CPU is the whole process's,
// FLOOR the time to write the saved file's bytes to another file beside it the
// same way, new or replaced. The last fill of each size stays in
// PREFIX-RECORDS.xls.
#include "xls/Workbook.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kModelRow = 6;

// Named by the build: a compiler cache makes __FILE__ relative to the build folder.
const std::string kTemplate = TARNELO_FILL_TEMPLATE;

// A record's text, built in place from its pieces the cheap way a caller
// would (PoiFill builds them in a StringBuilder), so that the caller's share
// of a fill stays small beside the engine's.
class RecordText {
public:
    RecordText &operator<<(std::string_view piece)
    {
        std::memcpy(m_chars + m_size, piece.data(), piece.size());
        m_size += piece.size();
        return *this;
    }
    // `value` in decimal with at least `digits` digits.
    RecordText &number(int value, int digits = 1)
    {
        char digitsOf[16];
        const std::size_t length =
            std::size_t(std::to_chars(digitsOf, digitsOf + sizeof digitsOf, value).ptr - digitsOf);
        for (std::size_t i = length; i < std::size_t(digits); ++i)
            m_chars[m_size++] = '0';
        return *this << std::string_view(digitsOf, length);
    }
    std::string_view take()
    {
        const std::string_view text(m_chars, m_size);
        m_size = 0;
        return text;
    }

private:
    char m_chars[64];   // the longest text of a record is 24 bytes
    std::size_t m_size = 0;
};

void fill(const std::string &output, int records)
{
    xls::Workbook book;
    book.open(kTemplate);
    RecordText text;
    for (int i = 0; i < records; ++i) {
        const int row = kModelRow + 1 + i;
        book.insertAndCopyRows(kModelRow, kModelRow, row, 1);
        book.setCellInteger(row, 1, i + 1);
        text.number(1 + i % 28, 2) << ".";
        text.number(1 + i % 12, 2) << ".";
        book.setCellText(row, 2, text.number(2020 + i % 6, 4).take());
        book.setCellText(row, 3, (text << "EXT-").number(i, 5).take());
        book.setCellText(row, 4, (text << "Edifício A, sala ").number(i % 300).take());
        book.setCellText(row, 5, (text << "Piso ").number(i % 9).take());
        book.setCellText(row, 6, i % 17 == 0 ? "Fora de serviço" : "Operacional");
        book.setCellNumber(row, 7, 6.0 + (i % 5) * 0.5);
        book.setCellNumber(row, 8, 15.2 + (i % 7) * 0.1);
    }
    book.deleteRows(kModelRow, 1);
    book.save(output);
}

std::vector<char> fileBytes(const std::string &path)
{
    std::vector<char> bytes(std::filesystem::file_size(path));
    std::ifstream(path, std::ios::binary).read(bytes.data(), std::streamsize(bytes.size()));
    return bytes;
}

void writeBytes(const std::string &path, const std::vector<char> &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

std::string scratchPath(const char *what)
{
    return (std::filesystem::temp_directory_path()
            / ("tarnelo-xls-" + std::string(what) + "-" + std::to_string(getpid()) + ".xls"))
        .string();
}

// TARNELO_XLS_FILL_OUTPUT keeps the filled workbook there (run.sh compares it with POI's).
void FillListing(benchmark::State &state)
{
    const int records = int(state.range(0));
    const char *kept = std::getenv("TARNELO_XLS_FILL_OUTPUT");
    const std::string output = kept ? kept : scratchPath("fill");
    for (auto _ : state)
        fill(output, records);
    state.counters["records"] = records;
    state.counters["per_record"] =
        benchmark::Counter(records, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    if (!kept)
        std::filesystem::remove(output);
}

void WriteFloor(benchmark::State &state)
{
    const std::string filled = scratchPath("filled"), output = scratchPath("floor");
    fill(filled, int(state.range(0)));
    const std::vector<char> bytes = fileBytes(filled);
    for (auto _ : state)
        writeBytes(output, bytes);
    state.counters["file_MB"] = double(bytes.size()) / 1e6;
    std::filesystem::remove(filled);
    std::filesystem::remove(output);
}

BENCHMARK(FillListing)->Arg(1'000)->Arg(10'000)->Arg(50'000)->Arg(60'000)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(WriteFloor)->Arg(10'000)->Arg(50'000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

double msSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double peakResidentMB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// Every size's fills are taken one right after the other, so that a change of
// the core's speed falls on all of them alike and each can be set against the
// others of its own turn.
int fillSideBySide(const std::string &prefix, int runs, std::vector<int> sizes)
{
    std::sort(sizes.begin(), sizes.end());
    auto outputOf = [&](int records) { return prefix + "-" + std::to_string(records) + ".xls"; };
    // The process's first fill of a size takes its memory from the system; the
    // next ones reuse what a closed workbook gave back, as a long-running
    // program's fills do. It is printed apart, not measured with them.
    for (int records : sizes) {
        const auto cold = std::chrono::steady_clock::now();
        fill(outputOf(records), records);
        std::printf("engine %d cold fill+save ms: %.1f peak RSS MB: %.1f\n", records, msSince(cold), peakResidentMB());
        std::filesystem::remove(outputOf(records));
    }
    for (int i = 0; i < runs; ++i) {
        for (int records : sizes) {
            const std::string output = outputOf(records), floorOutput = output + ".floor";
            // Saving under a new name, then over that file, as a listing saved
            // again under the same name does: replacing a file makes the file
            // system send the new data to the disk first. Each floor writes the
            // same bytes the same way, to a new file and over that file.
            for (const char *how : {"new-file", "replacing"}) {
                const auto wall = std::chrono::steady_clock::now();
                const std::clock_t cpu = std::clock();
                fill(output, records);
                const double fillMs = msSince(wall), cpuMs = 1000.0 * double(std::clock() - cpu) / CLOCKS_PER_SEC;
                const std::vector<char> bytes = fileBytes(output);
                const auto floor = std::chrono::steady_clock::now();
                writeBytes(floorOutput, bytes);
                const double floorMs = msSince(floor);
                std::printf("engine %d %s fill+save ms: %.2f cpu ms: %.2f floor ms: %.2f\n", records, how, fillMs,
                            cpuMs, floorMs);
            }
            std::filesystem::remove(floorOutput);
            if (i + 1 < runs)
                std::filesystem::remove(output);
        }
        std::reverse(sizes.begin(), sizes.end());
    }
    return 0;
}

}   // namespace

int main(int argc, char **argv)
{
    if (argc >= 5 && std::string(argv[1]) == "--fill") {
        std::vector<int> sizes;
        for (int k = 4; k < argc; ++k)
            sizes.push_back(std::atoi(argv[k]));
        return fillSideBySide(argv[2], std::atoi(argv[3]), sizes);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
