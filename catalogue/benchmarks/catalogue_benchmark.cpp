// Loads and renders a generated 100,000-entry data file and compares the load with a plain
// memchr pass over the same bytes, the least any line splitter has to do; then the same load and
// pass for generated Constants.txt files of 50,000 and 1,000,000 entries and for each shipped data
// file of the folder given as --data DIR. A memchr pass costs about one
// call a line, so its ratio to the load depends on the lengths of the lines: compare a file's
// figures only with those of a file of its kind.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/benchmarks/generated_constants.h"
#include "catalogue/catalogue.h"
#include "catalogue/declaration_renderer.h"

namespace {

constexpr int entryCount = 100000;
constexpr std::size_t readBlockSize = 1 << 20;
constexpr int medianRuns = 41;
constexpr char dataFolderOption[] = "--data";

// Function entries of realistic shape: a library, an alias and a few parameters.
const std::string& generatedFile()
{
    // Built once, on the first call; later calls return the same string, so the benchmarks all
    // read identical bytes. The text is 7,888,890 bytes long.
    static const std::string text = [] {
        std::string out;
        for (int i = 0; i < entryCount; ++i) {
            // Entry 8, for instance, becomes
            // "GetSomethingFromWindow8|user32,A,hWnd.l,lpString.l,nMaxCount1.l,dwFlags.l" and a
            // CR-LF, as 8 % 7 is 1.
            out += "GetSomethingFromWindow" + std::to_string(i) + "|user32,A,hWnd.l,lpString.l,nMaxCount" +
                   std::to_string(i % 7) + ".l,dwFlags.l\r\n";
        }
        return out;
    }();
    return text;
}

void setThroughput(benchmark::State& state, std::size_t bytes)
{
    // Both totals cover the whole run: bytes is the size handled by one iteration, and each
    // iteration goes through entryCount entries.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * entryCount);
}

std::size_t countLinesWithMemchr(const std::string& text)
{
    std::size_t lines = 0;
    const char* at = text.data();
    const char* end = text.data() + text.size();
    // After a line feed in the last byte, at equals end; memchr then gets length 0 and returns
    // null, which ends the loop. Bytes after the last line feed are not counted as a line.
    while ((at = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at))))) {
        ++lines;
        ++at;
    }
    return lines;
}

// The text goes in as seven full blocks of 1 MiB and a shorter eighth, which substr clips at the
// end of the text. A line cut by a block border is carried on through reader, so one reader must
// serve all blocks and finishCatalogue must come after the last.
void loadInBlocks(Catalogue& catalogue, const std::string& text)
{
    clearCatalogue(catalogue);
    CatalogueReader reader;
    for (std::size_t at = 0; at < text.size(); at += readBlockSize)
        appendCatalogueBytes(catalogue, reader, std::string_view(text).substr(at, readBlockSize));
    finishCatalogue(catalogue, reader);
}

void BM_MemchrLines(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(countLinesWithMemchr(generatedFile()));
    setThroughput(state, generatedFile().size());
}

void BM_LoadCatalogue(benchmark::State& state)
{
    Catalogue catalogue;
    for (auto _ : state) {
        loadInBlocks(catalogue, generatedFile());
        benchmark::DoNotOptimize(catalogue.entryCount);
    }
    setThroughput(state, generatedFile().size());
}

// Median of many runs, in seconds: the machine is shared, so single runs are noisy.
template <typename Work>
double medianTime(Work work)
{
    std::vector<double> times;
    for (int run = 0; run < medianRuns; ++run) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::nth_element(times.begin(), times.begin() + medianRuns / 2, times.end());
    return times[medianRuns / 2];
}

void BM_RenderAllEntries(benchmark::State& state)
{
    Catalogue catalogue;
    parseCatalogueText(catalogue, generatedFile());
    std::string out;
    for (auto _ : state) {
        out.clear();
        LineCursor names, definitions;
        for (std::int32_t i = 0; i < catalogue.entryCount; ++i)
            appendDeclaration(out, Category::Api, entryName(catalogue, i, names), entryDefinition(catalogue, i, definitions));
        benchmark::DoNotOptimize(out.data());
    }
    setThroughput(state, generatedFile().size());
}

// Prints the load of one file's text beside a memchr pass over the same bytes.
void printLoadBesideMemchr(const char* label, const std::string& text)
{
    Catalogue catalogue;
    const double memchrSeconds = medianTime([&] { benchmark::DoNotOptimize(countLinesWithMemchr(text)); });
    const double loadSeconds = medianTime([&] { loadInBlocks(catalogue, text); });
    const double megabytes = static_cast<double>(text.size()) / 1e6;
    std::printf("  %s: %d entries, %zu bytes: load %.2f ms (%.0f MB/s, %.1f M entries/s), memchr pass %.2f ms; "
                "load takes %.2f times a memchr pass\n",
                label, catalogue.entryCount, text.size(), loadSeconds * 1e3, megabytes / loadSeconds,
                catalogue.entryCount / loadSeconds / 1e6, memchrSeconds * 1e3, loadSeconds / memchrSeconds);
}

std::optional<std::string> fileText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The folder after --data, or empty when none is given.
std::string dataFolderOfArguments(int argc, char** argv)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], dataFolderOption) == 0) return argv[i + 1];
    }
    return "";
}

}  // namespace

BENCHMARK(BM_MemchrLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadCatalogue)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderAllEntries)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\nMedians of %d runs, the load beside a memchr pass over the same bytes\n", medianRuns);
    printLoadBesideMemchr("generated function entries", generatedFile());
    for (const int count : generatedConstantCounts) {
        const std::string label = "generated Constants.txt of " + std::to_string(count);
        printLoadBesideMemchr(label.c_str(), generatedConstants(count));
    }
    const std::string dataFolder = dataFolderOfArguments(argc, argv);
    if (dataFolder.empty()) {
        std::printf("no shipped data: give the folder of the data files as %s DIR\n", dataFolderOption);
        return 0;
    }
    std::printf("shipped data files of %s\n", dataFolder.c_str());
    for (int category = 0; category < categoryCount; ++category) {
        const char* name = dataFileName(static_cast<Category>(category));
        const std::string path = dataFolder + "/" + name;
        const std::optional<std::string> text = fileText(path);
        if (text) {
            printLoadBesideMemchr(name, *text);
        } else {
            std::printf("  %s: no such file\n", path.c_str());
        }
    }
    return 0;
}
