// Loads and renders a generated 100,000-entry data file and compares the load with a plain
// memchr pass over the same bytes, the least any line splitter has to do.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/declaration_renderer.h"

namespace {

constexpr int entryCount = 100000;
constexpr std::size_t readBlockSize = 1 << 20;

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
    constexpr int runs = 41;
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    // With 41 runs, index 20 is the middle value: 20 times are no larger and 20 no smaller. Only
    // that element has to be in its sorted place, so a full sort is not needed. An even number of
    // runs would have no single middle value.
    std::nth_element(times.begin(), times.begin() + runs / 2, times.end());
    return times[runs / 2];
}

void BM_RenderAllEntries(benchmark::State& state)
{
    Catalogue catalogue;
    // Parsed before the timed loop, so that only rendering is measured.
    parseCatalogueText(catalogue, generatedFile());
    std::string out;
    for (auto _ : state) {
        out.clear();
        for (std::int32_t i = 0; i < catalogue.entryCount; ++i)
            appendDeclaration(out, Category::Api, entryName(catalogue, i), entryDefinition(catalogue, i));
        benchmark::DoNotOptimize(out.data());
    }
    // The rate counts bytes of the data file, not of the longer declarations written to out, which
    // keeps it comparable with the load.
    setThroughput(state, generatedFile().size());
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

    Catalogue catalogue;
    const double memchrSeconds = medianTime([] { benchmark::DoNotOptimize(countLinesWithMemchr(generatedFile())); });
    const double loadSeconds = medianTime([&] { loadInBlocks(catalogue, generatedFile()); });
    const double megabytes = static_cast<double>(generatedFile().size()) / 1e6;
    // The 41 in the text is written out and must follow runs in medianTime. MB means 1e6 bytes: a
    // load of 10 ms would print as 789 MB/s and 10.0 M entries/s.
    std::printf("\nMedians of 41 runs. %d entries, %.1f MB: load %.2f ms (%.0f MB/s, %.1f M entries/s), memchr pass %.2f ms; "
                "load takes %.1f times a memchr pass\n",
                entryCount, megabytes, loadSeconds * 1e3, megabytes / loadSeconds, entryCount / loadSeconds / 1e6,
                memchrSeconds * 1e3, loadSeconds / memchrSeconds);
    return 0;
}
