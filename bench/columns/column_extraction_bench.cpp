// Extraction cost of columns against plain units: 200 rigorous columns of 60
// stages and 50 networks of 3 columns against 2000 heaters, each case in the
// simulator stand-in with a data-extraction object that only counts calls.
// The figure is the time per call the client receives; target: columns cost
// at most 1.5 times what plain units cost per call.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "qv/extract/block_info.h"
#include "qv/platform/bstr.h"
#include "qv/platform/system.h"
#include "qv/simulator/standin.h"
#include "qv/tree/session.h"

namespace {

constexpr double kRatioTarget = 1.5;

// Answers every call; gets return 0.
class CountingSink final : public IDispatch {
public:
    // Running total over the sink's whole life and never reset; ExtractOnce measures one pass as
    // the difference between two readings.
    long calls = 0;
    // Hands out itself for any interface id and takes no reference, which fits the constant counts
    // below: the sink is a member of LoadedCase, so Release must never delete it.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** object) override
    {
        *object = this;
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override
    {
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    // No name can be resolved here, so the count covers what arrives at Invoke by dispatch id.
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO*,
                                     UINT*) override
    {
        ++calls;
        // A caller that wants no return value may pass null. Otherwise the result is treated as
        // uninitialised memory: VariantInit overwrites it without freeing anything it held.
        if (result) {
            VariantInit(result);
            result->vt = VT_I4;
            result->lVal = 0;
        }
        return S_OK;
    }
};

// Appends one line of case text, "path = value", or the bare path when the value is empty. Text
// values must bring their own quotes, as in "\"heater\"", while numbers are passed without them.
void Line(std::string& text, const std::string& path, const std::string& value = {})
{
    text += path;
    if (!value.empty()) text += " = " + value;
    text += '\n';
}

// A stream from `source` to `dest`, attached to both blocks' connections.
void Stream(std::string& text, const std::string& id, const std::string& source, const std::string& dest)
{
    Line(text, "Data\\Streams\\" + id + " @type=MATERIAL @full=" + id);
    Line(text, "Data\\Streams\\" + id + "\\Ports\\SOURCE\\" + source);
    Line(text, "Data\\Streams\\" + id + "\\Ports\\DEST\\" + dest);
}

// Each heater takes 14 lines: one for the block, three for each of its two streams and seven for
// connections, input and results. The 2000 heaters of PlainCase thus give 28,000 lines after the
// header, with ids B0 to B1999.
std::string PlainUnits(int count)
{
    std::string text = "% qvcase 1\n";
    for (int b = 0; b < count; ++b) {
        const std::string id = "B" + std::to_string(b), blk = "Data\\Blocks\\" + id;
        Line(text, blk + " @type=HEATER @full=" + id);
        Stream(text, id + "I", "SRC", id);
        Stream(text, id + "O", id, "SNK");
        Line(text, blk + "\\Connections\\" + id + "I", "\"F(IN)\"");
        Line(text, blk + "\\Connections\\" + id + "O", "\"P(OUT)\"");
        Line(text, blk + "\\Input\\DESCRIPTION", "\"heater\"");
        Line(text, blk + "\\Output\\QCALC", "1000.0");
        Line(text, blk + "\\Output\\BLKSTAT", "0");
        Line(text, blk + "\\Output\\UTL_ID", "\"LPS\"");
        Line(text, blk + "\\Output\\UTL_USAGE", "0.5 @unit @cat=10");
    }
    return text;
}

// Per-stage results of one column below `prefix` (a variable name, or a
// variable and column number for a network).
void Profiles(std::string& text, const std::string& output, const std::string& columnPart, int stages, bool withFlows)
{
    for (const char* var : {"B_PRES", "B_TEMP", "DUTY", "LIQ_FLOW_MS", "VAP_FLOW_MS"}) {
        const std::string name = var;
        // The flag picks the naming as well as the variables. Without flows, the two FLOW
        // variables are dropped and the other three are written as B_PRES2, B_TEMP2 and DUTY2.
        if (!withFlows && name.find("FLOW") != std::string::npos) continue;
        const std::string netName = withFlows ? name : name == "DUTY" ? "DUTY2" : name + "2";
        // Stages count from 1 and the value encodes the stage, so stage 7 of network column 2
        // becomes "B_TEMP2\2\7 = 307.0". A rigorous column of 60 stages gets 5 x 60 = 300 such
        // lines, a network column of 20 stages 3 x 20 = 60.
        for (int s = 1; s <= stages; ++s)
            Line(text, output + "\\" + netName + columnPart + "\\" + std::to_string(s), std::to_string(300 + s) + ".0");
    }
}

std::string Columns(int rigorous, int stages, int networks, int networkColumns, int networkStages)
{
    std::string text = "% qvcase 1\n";
    for (int b = 0; b < rigorous; ++b) {
        const std::string id = "C" + std::to_string(b), blk = "Data\\Blocks\\" + id;
        Line(text, blk + " @type=TRAYCOL @full=" + id);
        Stream(text, id + "F", "SRC", id);
        Stream(text, id + "D", id, "SNK");
        Line(text, blk + "\\Connections\\" + id + "F", "\"F(IN)\"");
        Line(text, blk + "\\Connections\\" + id + "D", "\"LD(OUT)\"");
        Line(text, blk + "\\Input\\NSTAGE", std::to_string(stages));
        // Integer division: 60 stages put the feed on stage 30. Fewer than two stages would give
        // 0, below the first stage that Profiles writes.
        Line(text, blk + "\\Input\\FEED_STAGE\\" + id + "F", std::to_string(stages / 2));
        Line(text, blk + "\\Input\\PROD_STAGE\\" + id + "D", "1");
        Line(text, blk + "\\Output\\COND_UTIL", "\"CW\"");
        Line(text, blk + "\\Output\\COND_USAGE", "2.0 @unit @cat=10");
        Line(text, blk + "\\Output\\REB_UTIL", "\"LPS\"");
        Line(text, blk + "\\Output\\REB_USAGE", "1.0 @unit @cat=10");
        Profiles(text, blk + "\\Output", "", stages, true);
    }
    for (int b = 0; b < networks; ++b) {
        const std::string id = "N" + std::to_string(b), blk = "Data\\Blocks\\" + id;
        Line(text, blk + " @type=NETCOL @full=" + id);
        Stream(text, id + "F", "SRC", id);
        Line(text, blk + "\\Connections\\" + id + "F", "\"F(IN)\"");
        // Network columns are numbered from 1, unlike the block ids, and the same number ends the
        // path of every per-column input and result.
        for (int c = 1; c <= networkColumns; ++c) {
            const std::string col = std::to_string(c);
            Line(text, blk + "\\Subobjects\\Columns\\" + col);
            Line(text, blk + "\\Input\\COLSP_NSTAGE\\" + col, std::to_string(networkStages));
            Line(text, blk + "\\Output\\COND_UTIL\\" + col, "\"CW\"");
            Line(text, blk + "\\Output\\COND_USAGE\\" + col, "2.0");
            Profiles(text, blk + "\\Output", "\\" + col, networkStages, false);
        }
        // Links the columns in a chain: stream n leaves the last stage of column n and enters
        // stage 1 of column n + 1. Three columns give two links, 1 to 2 and 2 to 3; a single
        // column gives none.
        for (int m = 1; m < networkColumns; ++m) {
            const std::string n = std::to_string(m);
            Line(text, blk + "\\Subobjects\\Connect Streams\\" + n);
            Line(text, blk + "\\Input\\SOURCE_COL\\" + n, n);
            Line(text, blk + "\\Input\\SOURCE_STAGE\\" + n, std::to_string(networkStages));
            Line(text, blk + "\\Input\\DEST_COL\\" + n, std::to_string(m + 1));
            Line(text, blk + "\\Input\\DEST_STAGE\\" + n, "1");
            Line(text, blk + "\\Output\\DUTY\\" + n, "100.0");
        }
    }
    return text;
}

// One loaded case and a session attached to it.
struct LoadedCase {
    // The order matters: the case text has to be loaded before the root node is fetched from it,
    // and both come before any extraction. The session is given the address of the member sink, so
    // a LoadedCase must stay where it was built.
    explicit LoadedCase(const std::string& text)
    {
        qv::ISimhost* raw = nullptr;
        qv::sim::CreateSimulator(&raw);
        session.connection.simhost = qv::ComPtr<qv::ISimhost>::Adopt(raw);
        auto standIn = session.connection.simhost.As<qv::sim::IVxwnStandIn>(qv::sim::IID_IVxwnStandIn);
        qv::Bstr errors;
        standIn->LoadCaseText(qv::Bstr(text).Get(), qv::Bstr("bench.vxw").Get(), errors.Receive());
        session.connection.simhost->GetRootNode(session.connection.rootNode.Receive());
        session.extractSink.Attach(&sink, false);
    }
    // Extracts every block once; returns the calls the client received.
    long ExtractOnce()
    {
        // Emptied before each pass so that the blocks recorded by the previous one do not carry
        // over, and repeated passes do the same work.
        session.extraction.extractedBlocks.Clear();
        const long before = sink.calls;
        qv::CBlockInfo(qv::ExtractionContextOf(session)).ExtractBlocks(false);
        return sink.calls - before;
    }
    // Declared before the session and therefore destroyed after it, so the sink outlives the
    // session it is attached to.
    CountingSink sink;
    qv::CQueryVireo session;
};

LoadedCase& PlainCase()
{
    // Built on first use and then shared by the benchmark and by main. Run receives it as an
    // argument, so generating and loading the case happens before the timed loop starts.
    static LoadedCase c(PlainUnits(2000));
    return c;
}
LoadedCase& ColumnCase()
{
    // Stage results dominate this text: 200 x 300 = 60,000 lines for the rigorous columns and 50 x
    // 3 x 60 = 9,000 for the networks.
    static LoadedCase c(Columns(200, 60, 50, 3, 20));
    return c;
}

void Run(benchmark::State& state, LoadedCase& loaded)
{
    long calls = 0;
    for (auto _ : state) calls += loaded.ExtractOnce();
    // Averaged over the iterations, this is the number of calls in one extraction.
    state.counters["calls"] = benchmark::Counter(static_cast<double>(calls), benchmark::Counter::kAvgIterations);
    // The rate flag gives calls per second and the invert flag turns that into seconds per call,
    // the same quantity SecondsPerCall measures by hand.
    state.counters["per_call"] =
        benchmark::Counter(static_cast<double>(calls), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_PlainUnits(benchmark::State& state) { Run(state, PlainCase()); }
void BM_Columns(benchmark::State& state) { Run(state, ColumnCase()); }
BENCHMARK(BM_PlainUnits)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Columns)->Unit(benchmark::kMillisecond);

// Seconds per client call, best of a few extractions.
double SecondsPerCall(LoadedCase& loaded)
{
    double best = 1e300;
    for (int i = 0; i < 10; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const long calls = loaded.ExtractOnce();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // A pass without calls is ignored, which avoids dividing by zero; if all ten passes are
        // like that, the starting 1e300 is returned.
        if (calls > 0) best = std::min(best, seconds / static_cast<double>(calls));
    }
    return best;
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // Measured afresh on the cases already loaded, not read back from the benchmark counters, so a
    // filter on the command line does not affect the final ratio.
    const double plain = SecondsPerCall(PlainCase());
    const double columns = SecondsPerCall(ColumnCase());
    // For example, 0.40 us for plain units and 0.56 us for columns give 1.40, which is printed as
    // met. The outcome changes only the printed word; the exit code stays 0.
    const double ratio = columns / plain;
    std::printf("per call: plain units %.3f us, columns %.3f us, ratio %.2f (target <= %.1f): %s\n", plain * 1e6,
                columns * 1e6, ratio, kRatioTarget, ratio <= kRatioTarget ? "met" : "NOT met");
    benchmark::Shutdown();
    return 0;
}
