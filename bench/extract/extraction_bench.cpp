// Full extraction into a recording data-extraction object, of generated cases
// of 1,000, 10,000 and 50,000 blocks (about 2.5 streams per block, a mix of
// unit types, columns, hierarchies two deep, utilities) and of every example
// case. For the generated cases: the time per block of the best of a few runs
// and its ratio to the smallest size. Times are the thread's CPU time, which a
// machine busy with other work changes far less than the time on the clock.
// For every case: the sink calls, the simulator operations per sink call
// (every call the extraction makes on the simulator's interfaces, as the
// stand-in counts them: one round trip each to a simulator in another
// process) and two floors to compare them with, per sink call: the operations
// the reads made need ("needed": every read once, every node or list read
// from fetched once, nothing fetched that is not used; a number costs its
// lookup and the three reads of attribute 3, attribute 2 and the value in
// units), and the distinct values the sink calls carry (each argument, and
// each number of a number list, counted once per extraction by its type and
// value). Targets: 10,000 blocks in at most 0.1 s; per-block cost at 50,000
// within 1.1x that at 1,000; at most 4 operations per sink call.

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unordered_set>
#include <vector>

#include "qv/extract/flowsheet.h"
#include "qv/platform/bstr.h"
#include "qv/platform/system.h"
#include "qv/simulator/case_generator.h"
#include "qv/simulator/standin.h"
#include "recording_sink.h"

namespace {

using qv::ComPtr;

struct LoadedCase {
    ComPtr<qv::ISimhost> simhost;
    ComPtr<qv::ISimNode> root;
};

// A case text, or with an empty text the case file at `path`.
LoadedCase Load(const std::string& text, const std::string& path = {})
{
    LoadedCase loaded;
    qv::sim::CreateSimulator(loaded.simhost.Receive());
    auto standIn = loaded.simhost.As<qv::sim::IVxwnStandIn>(qv::sim::IID_IVxwnStandIn);
    const qv::Bstr source(text.empty() ? path : text), name("");
    qv::Bstr errors;
    const HRESULT hr = text.empty() ? standIn->LoadCase(source.Get(), errors.Receive())
                                    : standIn->LoadCaseText(source.Get(), name.Get(), errors.Receive());
    if (FAILED(hr)) std::fprintf(stderr, "case did not load: %s\n", errors.Text().c_str());
    loaded.simhost->GetRootNode(loaded.root.Receive());
    return loaded;
}

LoadedCase Generated(int blocks) { return Load(qv::sim::GenerateCase(qv::sim::OptionsForBlocks(blocks))); }

// What one extraction gave.
struct Run {
    double seconds = 0.0;
    std::size_t calls = 0;
    std::uint64_t operations = 0;
};

// CPU time of this thread, in seconds.
double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// One full extraction on a fresh session.
Run Extract(const LoadedCase& c, qvclient::RecordingSink& sink)
{
    qv::CQueryVireo session;
    session.connection.simhost = c.simhost;
    session.connection.rootNode = c.root;
    session.mode.attachedToSession = true;
    session.extractSink.Attach(&sink, false);
    qv::ResetRunStatusChecked();
    const std::uint64_t operationsBefore = qv::sim::Operations();
    const double start = ThreadSeconds();
    if (qv::GetFlowSheetData(session) != S_OK) std::fprintf(stderr, "extraction failed\n");
    Run run;
    run.seconds = ThreadSeconds() - start;
    run.operations = qv::sim::Operations() - operationsBefore;
    run.calls = sink.callCount();
    return run;
}

// The fastest of `runs` extractions that only count their sink calls (kept
// out of line, so that a profile can be limited to it:
// valgrind --tool=callgrind --toggle-collect='*Fastest*').
[[gnu::noinline]] Run Fastest(const LoadedCase& c, int runs)
{
    Run best;
    best.seconds = 1e30;
    for (int i = 0; i < runs; ++i) {
        qvclient::RecordingSink sink;
        sink.SetCountOnly(true);
        const Run run = Extract(c, sink);
        if (run.seconds < best.seconds) best = run;
    }
    return best;
}

// The floors of one case, per sink call.
struct Floors {
    double needed = 0.0;  // operations the reads made need
    double values = 0.0;  // distinct values the calls carry
};

Floors FloorsPerCall(const LoadedCase& c)
{
    qvclient::RecordingSink sink;
    qv::sim::StartCallTally();
    const Run run = Extract(c, sink);
    const qv::sim::CallTally tally = qv::sim::StopCallTally();
    const std::vector<qvclient::Json> calls = sink.TakeRecords();
    std::unordered_set<std::string> values;
    for (const qvclient::Json& call : calls) {
        for (const qvclient::Json& arg : call["args"]) {
            if (!arg.is_array()) values.insert(arg.dump());
            else
                for (const qvclient::Json& number : arg) values.insert(number.dump());
        }
    }
    if (calls.empty()) return {};
    const auto perCall = [&](double n) { return n / static_cast<double>(calls.size()); };
    return {perCall(static_cast<double>(run.operations - tally.repeated - tally.unused)),
            perCall(static_cast<double>(values.size()))};
}

double PerCall(const Run& run)
{
    return run.calls ? static_cast<double>(run.operations) / static_cast<double>(run.calls) : 0.0;
}

void GeneratedCases(const std::vector<int>& sizes)
{
    std::printf("%8s %10s %13s %7s %11s %9s %12s %12s\n", "blocks", "cpu s", "us per block", "ratio", "sink calls",
                "ops/call", "needed/call", "values/call");
    double firstPerBlock = 0.0;
    for (int blocks : sizes) {
        const LoadedCase c = Generated(blocks);
        const Run run = Fastest(c, std::max(3, 20000 / blocks));
        const double perBlock = run.seconds / blocks * 1e6;
        if (firstPerBlock == 0.0) firstPerBlock = perBlock;
        const Floors floors = FloorsPerCall(c);
        std::printf("%8d %10.4f %13.2f %7.2f %11zu %9.2f %12.2f %12.2f\n", blocks, run.seconds, perBlock,
                    perBlock / firstPerBlock, run.calls, PerCall(run), floors.needed, floors.values);
    }
}

void Examples()
{
    std::vector<std::filesystem::path> cases;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(QV_EXAMPLES_DIR))
        if (entry.path().extension() == ".vxw") cases.push_back(entry.path());
    std::sort(cases.begin(), cases.end());
    std::printf("\n%-34s %11s %9s %12s %12s\n", "example", "sink calls", "ops/call", "needed/call", "values/call");
    for (const std::filesystem::path& path : cases) {
        const LoadedCase c = Load({}, path.string());
        const Run run = Fastest(c, 1);
        const std::string name = std::filesystem::relative(path, QV_EXAMPLES_DIR).string();
        const Floors floors = FloorsPerCall(c);
        std::printf("%-34s %11zu %9.2f %12.2f %12.2f\n", name.c_str(), run.calls, PerCall(run), floors.needed,
                    floors.values);
    }
}

}  // namespace

// Sizes may be given as arguments (for profiling one of them); the examples
// are then left out.
int main(int argc, char** argv)
{
    qv::sys::SetMessageBoxHandler([](const qv::sys::MessageBoxRequest&) { return qv::sys::MessageAnswer::Ok; });
    std::vector<int> sizes = {1000, 10000, 50000};
    if (argc > 1) sizes.clear();
    for (int i = 1; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
    GeneratedCases(sizes);
    if (argc <= 1) Examples();
    std::printf("targets: 10000 blocks in at most 0.1 s; ratio at 50000 at most 1.10; at most 4 ops per sink call\n");
    return 0;
}
