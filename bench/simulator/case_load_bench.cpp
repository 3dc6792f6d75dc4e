// Loading a generated case of about 1,000,000 lines: time per load and per
// line, and the memory the loaded document holds per node (measured with
// mallinfo2, so allocator overhead counts). Targets: a load under 1 s, under
// 150 bytes per node. Also a lookup by name among 1,000 and 50,000 blocks,
// which should take the same time.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "qv/simulator/case_document.h"
#include "qv/simulator/case_generator.h"

namespace {

constexpr std::size_t kLines = 1'000'000;
constexpr double kLoadTargetSeconds = 1.0;
constexpr double kBytesPerNodeTarget = 150.0;

struct BenchCase {
    std::string path;
    std::size_t lines = 0;
};

// The case is generated and written once, on the first call, and then shared by PrintFigures and
// BM_LoadCaseFile. main removes the file at the end.
const BenchCase& Case()
{
    static const BenchCase c = [] {
        BenchCase made;
        const std::string text = qv::sim::GenerateCase(qv::sim::OptionsForLines(kLines));
        // Counts the line ends actually generated, since kLines is only the size asked for. The
        // per-line figures divide by this count.
        for (char ch : text) made.lines += ch == '\n';
        made.path = (std::filesystem::temp_directory_path() / "qv_simulator_bench.vxw").string();
        std::ofstream(made.path, std::ios::binary) << text;
        return made;
    }();
    return c;
}

// uordblks covers blocks handed out from the allocator's arenas, and hblkhd those mapped directly
// from the system. Large blocks are usually mapped, so leaving out the second term would miss
// them.
std::size_t HeapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

void BM_LoadCaseFile(benchmark::State& state)
{
    const BenchCase& c = Case();
    for (auto _ : state) {
        // The result is destroyed at the end of each iteration, so freeing the document is timed
        // too. The load in PrintFigures is timed without that.
        qv::sim::ParseResult r = qv::sim::ParseCaseFile(c.path);
        if (!r.ok()) state.SkipWithError(r.ErrorText().c_str());
        benchmark::DoNotOptimize(r);
    }
    state.counters["lines"] = static_cast<double>(c.lines);
    // The counter is multiplied by the iterations and divided by the time: 1,000,000 lines at 0.5
    // s per load show as 2,000,000 lines per second.
    state.counters["lines_per_s"] =
        benchmark::Counter(static_cast<double>(c.lines), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_LoadCaseFile)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A lookup by name among N blocks: the same time for 1,000 and 50,000 blocks.
void BM_FindBlockAmong(benchmark::State& state)
{
    qv::sim::CaseGenOptions o;
    o.blocks = static_cast<int>(state.range(0));
    o.columns = 0;
    o.hierarchies = 0;
    const qv::sim::ParseResult r = qv::sim::ParseCase(qv::sim::GenerateCase(o), "bench.vxw");
    if (!r.ok()) {
        state.SkipWithError(r.ErrorText().c_str());
        return;
    }
    std::vector<std::string> paths;
    // Spreads about 1,000 names over the whole case at either size. For 1,000 blocks the step is
    // 1, and for 50,000 it is 50 (B1, B51, up to B49951), giving 1,000 paths both times. The same
    // number of paths keeps the two timings comparable, and max keeps the step from becoming 0
    // below 997 blocks.
    for (int i = 1; i <= o.blocks; i += std::max(1, o.blocks / 997))
        paths.push_back("Data\\Blocks\\B" + std::to_string(i) + "\\Output\\BLKSTAT");
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(r.document->FindPath(qv::sim::CaseDocument::Root(), paths[next]));
        next = (next + 1) % paths.size();
    }
}
BENCHMARK(BM_FindBlockAmong)->Arg(1000)->Arg(50000);

// One load measured by hand, with the memory the document keeps.
void PrintFigures()
{
    const BenchCase& c = Case();
    // Taken after Case() has returned, when the generated text is already freed. Otherwise freeing
    // it would be subtracted from the memory of the document.
    const std::size_t before = HeapInUse();
    const auto start = std::chrono::steady_clock::now();
    qv::sim::ParseResult r = qv::sim::ParseCaseFile(c.path);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    malloc_trim(0);
    // `r` is still alive here, so the difference includes the document it holds.
    const std::size_t held = HeapInUse() - before;
    if (!r.ok()) {
        std::printf("load failed: %s\n", r.ErrorText().c_str());
        return;
    }
    const double nodes = static_cast<double>(r.document->NodeCount());
    const double perNode = static_cast<double>(held) / nodes;
    std::printf("case: %zu lines, %.0f nodes, %.1f MB of text\n", c.lines, nodes,
                static_cast<double>(std::filesystem::file_size(c.path)) / 1e6);
    // For example, 0.8 s for 1,000,000 lines is 800 ns per line and 0.80 of the target; a figure
    // above 1 misses it.
    std::printf("load: %.3f s (%.0f ns per line); target < %.1f s: %.2f of target\n", seconds,
                seconds * 1e9 / static_cast<double>(c.lines), kLoadTargetSeconds, seconds / kLoadTargetSeconds);
    std::printf("memory held: %.1f MB, %.1f bytes per node (store's own count %.1f); target < %.0f: %.2f of target\n",
                static_cast<double>(held) / 1e6, perNode, static_cast<double>(r.document->MemoryBytes()) / nodes,
                kBytesPerNodeTarget, perNode / kBytesPerNodeTarget);
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Runs before the benchmarks so that their allocations do not disturb the heap figures.
    PrintFigures();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove(Case().path);
    return 0;
}
