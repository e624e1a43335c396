// The listing fill every report does, at 1,000 to 60,000 records: open the
// template, insert a copy of the model row (row 6) at rows 7 onwards, one
// record at a time, and write 8 cells in each (a number, a date text, four
// texts, two numbers), delete the model row, save. per_record is the time of
// one record; it stays flat when the fill is linear. tools/xlsbench/run.sh runs
// the fill beside Apache POI HSSF doing the same (tools/xlsbench/PoiFill.java)
// on the same template.
//
//   build/bin/xls_fill [--benchmark_filter=FillListing/10000]
//   build/bin/xls_fill --fill OUTPUT RECORDS RUNS
// The second form fills RUNS times without Google Benchmark and prints one line
// per run, "engine fill+save ms: WALL cpu ms: CPU", as run.sh reads it.
#include "xls/Workbook.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

constexpr int kModelRow = 6;

// Named by the build: a compiler cache makes __FILE__ relative to the build folder.
const std::string kTemplate = TARNELO_FILL_TEMPLATE;

void fill(const std::string &output, int records)
{
    xls::Workbook book;
    book.open(kTemplate);
    char date[16];
    for (int i = 0; i < records; ++i) {
        const int row = kModelRow + 1 + i;
        book.insertAndCopyRows(kModelRow, kModelRow, row, 1);
        std::snprintf(date, sizeof date, "%02d.%02d.%04d", 1 + i % 28, 1 + i % 12, 2020 + i % 6);
        book.setCellInteger(row, 1, i + 1);
        book.setCellText(row, 2, date);
        char code[16];
        std::snprintf(code, sizeof code, "EXT-%05d", i);
        book.setCellText(row, 3, code);
        book.setCellText(row, 4, "Edifício A, sala " + std::to_string(i % 300));
        book.setCellText(row, 5, "Piso " + std::to_string(i % 9));
        book.setCellText(row, 6, i % 17 == 0 ? "Fora de serviço" : "Operacional");
        book.setCellNumber(row, 7, 6.0 + (i % 5) * 0.5);
        book.setCellNumber(row, 8, 15.2 + (i % 7) * 0.1);
    }
    book.deleteRows(kModelRow, 1);
    book.save(output);
}

// TARNELO_XLS_FILL_OUTPUT keeps the filled workbook there (run.sh compares it with POI's).
void FillListing(benchmark::State &state)
{
    const int records = int(state.range(0));
    const char *kept = std::getenv("TARNELO_XLS_FILL_OUTPUT");
    const std::string output = kept
        ? kept
        : (std::filesystem::temp_directory_path() / ("tarnelo-xls-fill-" + std::to_string(getpid()) + ".xls")).string();
    for (auto _ : state)
        fill(output, records);
    state.counters["records"] = records;
    state.counters["per_record"] =
        benchmark::Counter(records, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    if (!kept)
        std::filesystem::remove(output);
}

BENCHMARK(FillListing)->Arg(1'000)->Arg(10'000)->Arg(50'000)->Arg(60'000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}   // namespace

int main(int argc, char **argv)
{
    if (argc == 5 && std::string(argv[1]) == "--fill") {
        const int records = std::atoi(argv[3]), runs = std::atoi(argv[4]);
        for (int i = 0; i < runs; ++i) {
            const auto wall = std::chrono::steady_clock::now();
            const std::clock_t cpu = std::clock();
            fill(argv[2], records);
            std::printf("engine fill+save ms: %.1f cpu ms: %.1f\n",
                        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall).count(),
                        1000.0 * double(std::clock() - cpu) / CLOCKS_PER_SEC);
        }
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
