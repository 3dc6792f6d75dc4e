// Full extraction of generated cases of 1,000, 10,000 and 50,000 blocks (about
// 2.5 streams per block, a mix of unit types, columns, hierarchies two deep,
// utilities) into a recording data-extraction object. Prints the time per
// block of the best of a few runs, the ratio of the per-block cost at each size
// to the smallest, the sink calls, and the simulator operations per sink call
// (counted on a separate run through a counting view of the tree).
// Targets: 10,000 blocks under 1 s; per-block cost at 50,000 within 1.3x that
// at 1,000.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "counting_tree.h"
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

LoadedCase Load(int blocks)
{
    qv::sim::CaseGenOptions options;
    options.blocks = blocks;
    options.streamsPerBlock = 2.5;
    options.columns = std::max(1, blocks / 200);
    options.hierarchies = std::max(1, blocks / 100);
    options.hierarchyDepth = 2;
    options.utilities = 5;
    const std::string text = qv::sim::GenerateCase(options);

    LoadedCase loaded;
    qv::sim::CreateSimulator(loaded.simhost.Receive());
    auto standIn = loaded.simhost.As<qv::sim::IVxwnStandIn>(qv::sim::IID_IVxwnStandIn);
    qv::Bstr errors;
    if (FAILED(standIn->LoadCaseText(qv::Bstr(text).Get(), qv::Bstr("").Get(), errors.Receive())))
        std::fprintf(stderr, "case did not load: %s\n", errors.Text().c_str());
    loaded.simhost->GetRootNode(loaded.root.Receive());
    return loaded;
}

// One full extraction on a fresh session; returns the sink calls made.
std::size_t Extract(const LoadedCase& c, ComPtr<qv::ISimNode> root)
{
    qv::test::RecordingSink sink;
    sink.SetCountOnly(true);
    qv::CQueryVireo session;
    session.simhost = c.simhost;
    session.rootNode = std::move(root);
    session.attachedToSession = 1;
    session.extractSink.Attach(&sink, false);
    qv::ResetRunStatusChecked();
    if (qv::GetFlowSheetData(session) != S_OK) std::fprintf(stderr, "extraction failed\n");
    return sink.callCount();
}

}  // namespace

// Sizes may be given as arguments (for profiling one of them).
int main(int argc, char** argv)
{
    qv::sys::SetMessageBoxHandler([](const qv::sys::MessageBoxRequest&) { return qv::sys::MessageAnswer::Ok; });
    std::vector<int> sizes = {1000, 10000, 50000};
    if (argc > 1) sizes.clear();
    for (int i = 1; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
    double firstPerBlock = 0.0;
    std::printf("%8s %12s %14s %8s %12s %14s\n", "blocks", "seconds", "us per block", "ratio", "sink calls",
                "sim ops/call");
    for (int blocks : sizes) {
        const LoadedCase c = Load(blocks);
        double best = 1e30;
        std::size_t calls = 0;
        for (int run = 0; run < 3; ++run) {
            const auto start = std::chrono::steady_clock::now();
            calls = Extract(c, c.root);
            best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        qv::bench::OperationCount ops;
        Extract(c, qv::bench::CountingNode(c.root, ops));

        const double perBlock = best / blocks * 1e6;
        if (firstPerBlock == 0.0) firstPerBlock = perBlock;
        std::printf("%8d %12.3f %14.2f %8.2f %12zu %14.2f\n", blocks, best, perBlock, perBlock / firstPerBlock, calls,
                    calls ? static_cast<double>(ops.calls) / static_cast<double>(calls) : 0.0);
    }
    std::printf("targets: 10000 blocks under 1 s; ratio at 50000 at most 1.30\n");
    return 0;
}
