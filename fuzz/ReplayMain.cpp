// Runs the fuzz target over files and folders of inputs (the kept corpus, the
// sample workbooks) without libFuzzer, for the sanitizer replay in CI.
#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

// The fuzz target from the workbook reader's fuzz file; each input file is passed to it once and
// its return value is not used.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);

namespace {

// The path being replayed sits in a fixed buffer so the alarm handler can print it without
// allocating; snprintf cuts off longer paths.
char current[4096];
constexpr unsigned kSecondsPerInput = 20;

// Uses only write and _exit, which may be called from a signal handler; status 2 keeps a hang
// apart from the 1 that main returns.
void tooLong(int)
{
    const char text[] = "hang on input: ";
    (void)!write(2, text, sizeof text - 1);
    (void)!write(2, current, std::char_traits<char>::length(current));
    (void)!write(2, "\n", 1);
    _exit(2);
}

void replay(const std::filesystem::path &file)
{
    std::snprintf(current, sizeof current, "%s", file.c_str());
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The alarm covers only the target call, so reading a large file does not count against the 20
    // seconds; alarm(0) cancels it.
    alarm(kSecondsPerInput);
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size());
    alarm(0);
}

}   // namespace

int main(int argc, char **argv)
{
    std::signal(SIGALRM, tooLong);
    int count = 0;
    for (int i = 1; i < argc; ++i) {
        std::vector<std::filesystem::path> files;
        if (std::filesystem::is_directory(argv[i])) {
            for (const auto &entry : std::filesystem::directory_iterator(argv[i]))
                if (entry.is_regular_file())
                    files.push_back(entry.path());
        } else {
            files.emplace_back(argv[i]);
        }
        // Directory order is unspecified, so sorting makes every run replay the inputs in the same
        // order.
        std::sort(files.begin(), files.end());
        for (const auto &f : files) {
            replay(f);
            ++count;
        }
    }
    std::printf("replayed %d inputs\n", count);
    // With no input at all, for example an empty or mistyped folder, the run fails instead of
    // passing with nothing checked.
    return count > 0 ? 0 : 1;
}
