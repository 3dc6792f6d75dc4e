// The cost of the interface around the property library: ComputeStreamProp (20
// points) and FlashStream (T, P) of a 10-component stream of a case opened
// through IQueryVireo, against FLCURVE and HCALCULATE called directly with the
// same fluid in the same library run. Target: each at most 1.5 us over the
// library call. Run with --benchmark_report_aggregates_only=true for the
// summary alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "qv/contracts/proplib_api.h"
#include "qv/platform/bstr.h"
#include "qv/platform/com_ptr.h"
#include "qv/platform/registry.h"
#include "qv/platform/safe_array.h"
#include "qv/platform/system.h"
#include "qv/server/com_server.h"
#include "qvarnex/query_vireo.h"
#include "recording_sink.h"
#include "support/case_lines.h"

namespace {

namespace fs = std::filesystem;

const char* const kComponents[] = {"N2", "CH4", "C2H6", "C3H8", "IC4", "NC4", "IC5", "NC5", "NC6", "NC7"};
// Paired by index with kComponents, so N2 has 0.01 and NC7 has 0.07. The ten values add up to
// 1.00. CaseText writes them into the case and BareFluid hands them to the library, which keeps
// the two sides on the same fluid; change both arrays together.
const double kFlows[] = {0.01, 0.30, 0.15, 0.12, 0.06, 0.08, 0.05, 0.07, 0.09, 0.07};
constexpr double kT1 = 250.0, kT2 = 400.0, kPressure = 2e6, kFlashT = 300.0;
constexpr int kPoints = 20;

std::string CaseText()
{
    std::string text = "% qvcase 1\n% run status=0\nSettings\\servertype = \"Local PC\"\nData @status=0\n"
                       "Data\\Properties\\Specifications\\Input\\OPSETNAME = \"PR\"\n"
                       "Data\\Streams\\S1 @type=MATERIAL\nData\\Streams\\S1\\Ports\\DEST\\B1\n"
                       "Data\\Streams\\S1\\Input\\NPHASE\\MIXED = \"2\"\n"
                       "Data\\Streams\\S1\\Input\\FREE_WATER\\MIXED = \"NO\"\n"
                       "Data\\Blocks\\B1 @type=HEATER\n" +
                       qv::test::BlockPropertyOptionLines("B1") +
                       "Data\\Results Summary\\Run-Status\\Output\\ITDATE = \"2026-12-21 10:00:00\"\n";
    // Each component gets two lines, its entry in the component list and its flow in S1.
    // std::to_string writes six decimals, so 0.01 becomes 0.010000; a flow with more decimals
    // would be rounded here but not in BareFluid, and the two fluids would then differ.
    for (std::size_t i = 0; i < std::size(kComponents); ++i) {
        text += std::string("Data\\Components\\Specifications\\Input\\TYPE\\") + kComponents[i] + " = \"CONV\"\n";
        text += std::string("Data\\Streams\\S1\\Output\\STR_MAIN\\MOLEFLOW\\MIXED\\") + kComponents[i] + " = " +
                std::to_string(kFlows[i]) + "\n";
    }
    return text;
}

// The case opened through the interface (a stream with its phase settings
// feeding a block with its options, so that nothing falls back to a default
// with a warning), and the library's own entry points.
struct Session {
    // Declared before `object`, so it is destroyed after it: InitQueryVireo is given a pointer to
    // this sink.
    qvclient::RecordingSink sink;
    qv::ComPtr<qvarnex::IQueryVireo> object;
    QvFlCurveFn flcurve = nullptr;
    QvHCalculateFn hcalculate = nullptr;
    // Filled by PROPOPTIONS in the constructor and passed to both library functions. The entries
    // stay zero if that entry point is not found.
    QvInt optionIndices[6] = {};
    // Set only at the end of the constructor. Each early return leaves it false, and the four
    // benchmarks then skip with an error instead of calling through null function pointers.
    bool ready = false;

    Session()
    {
        const fs::path folder = fs::temp_directory_path() / "qv-props-bench";
        fs::remove_all(folder);
        fs::create_directories(folder);
        // The environment is set before ReloadRegistry and before the server is registered, so
        // both run with the registry file in the bench's own folder. The folder was emptied just
        // above, so nothing from a previous run carries over.
        qv::sys::SetEnv("TMPDIR", folder.string());
        qv::sys::SetEnv("QVARNEX_DATA", std::string(QV_STAGE_DIR) + "/data");
        qv::sys::SetEnv("QVARNEX_REGISTRY", (folder / "registry.reg").string());
        qv::sys::ReloadRegistry();
        // Messages go to stderr and are answered with Ok at once, so an unattended run does not
        // wait for someone to press a button.
        qv::sys::SetMessageBoxHandler([](const qv::sys::MessageBoxRequest& r) {
            std::fprintf(stderr, "message: %s\n", r.text.c_str());
            return qv::sys::MessageAnswer::Ok;
        });
        HKEY key = nullptr;
        const std::string stage = QV_STAGE_DIR;
        RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Quorvan\\Varnex\\38.0\\varnex", 0, nullptr, 0, KEY_WRITE,
                        nullptr, &key, nullptr);
        // The size of a REG_SZ value includes its terminating null, hence the + 1.
        RegSetValueExA(key, "vxtop", 0, REG_SZ, reinterpret_cast<const BYTE*>(stage.c_str()),
                       static_cast<DWORD>(stage.size() + 1));
        RegCloseKey(key);
        HMODULE simulator = qv::sys::LoadModule(QV_SIMULATOR_MODULE);
        auto registerServer = reinterpret_cast<HRESULT (*)()>(qv::sys::ModuleSymbol(simulator, "DllRegisterServer"));
        if (!registerServer || FAILED(registerServer())) return;

        sink.SetCountOnly(true);
        const std::string casePath = (folder / "bench.vxw").string();
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before InitQueryVireo opens it.
        std::ofstream(casePath) << CaseText();
        qv::server::CreateQueryVireo(nullptr, qvarnex::IID_IQueryVireo, object.ReceiveVoid());
        const HRESULT opened = object->InitQueryVireo(qv::Bstr(casePath).Get(), 0, &sink);
        if (FAILED(opened)) return;

        double state[4] = {kFlashT, kPressure, 0, 0};
        if (FlashStream(state) != S_OK) return;  // starts the library run
        HMODULE library = qv::sys::LoadModule(stage + "/xeq/tarselintpropcomp.so");
        flcurve = reinterpret_cast<QvFlCurveFn>(qv::sys::ModuleSymbol(library, "FLCURVE"));
        hcalculate = reinterpret_cast<QvHCalculateFn>(qv::sys::ModuleSymbol(library, "HCALCULATE"));
        auto options = reinterpret_cast<QvPropOptionsFn>(qv::sys::ModuleSymbol(library, "PROPOPTIONS"));
        const char blanks[] = "        ";
        const QvInt zero = 0, mode = 0;
        QvInt status = 0;
        // Arguments go by address, and the lengths of the four blank texts follow by value at the
        // end, as Fortran compilers commonly pass character arguments. Each 8 must match the eight
        // blanks in `blanks`.
        if (options) options(optionIndices, blanks, blanks, blanks, blanks, &zero, &zero, &mode, &status, 8, 8, 8, 8);
        ready = flcurve && hcalculate;
    }

    // Hands out the addresses of all four elements, so the call can write to the caller's array.
    // Callers that repeat the flash therefore fill in temperature and pressure again each time.
    HRESULT FlashStream(double state[4])
    {
        return object->FlashStream(qv::Bstr("S1").Get(), &state[0], &state[1], &state[2], &state[3], 0.0, 2);
    }
};

Session& TheSession()
{
    // Built on the first call and shared by all four benchmarks. They call TheSession before their
    // timing loop, so opening the case and starting the library are not part of the measured time.
    static Session session;
    return session;
}

// Five elements with indices 1 to 5, the counterpart of the five zero selectors in LibraryCurve:
// neither side asks for extra property columns.
qv::SafeArray NoProperties()
{
    return qv::SafeArray::Adopt(SafeArrayCreateVector(VT_I4, 1, 5));  // zero-filled
}

void InterfaceCurve(benchmark::State& state)
{
    Session& s = TheSession();
    if (!s.ready) return state.SkipWithError("the case or the property library could not be opened");
    qv::SafeArray selectors = NoProperties();
    const qv::Bstr id("S1");
    for (auto _ : state) {
        // New arrays for each iteration, so creating and freeing the results is timed as part of
        // the cost of the interface.
        qv::SafeArray t, p, v, h, props;
        const HRESULT hr =
            s.object->ComputeStreamProp(id.Get(), kT1, kT2, kPressure, kPressure, 0, 0.0, 0, 0.0, kPoints, t.Receive(),
                                        p.Receive(), v.Receive(), h.Receive(), selectors.InOut(), props.Receive());
        if (hr != S_OK) state.SkipWithError("ComputeStreamProp failed");
    }
}

// The library takes its arguments by address, so even constants such as 1 need a variable to point
// to. Both library benchmarks take their fluid and solver settings from here.
struct BareFluid {
    QvInt n = static_cast<QvInt>(std::size(kComponents));
    std::vector<double> flows{std::begin(kFlows), std::end(kFlows)};
    double massFlow = 1.0;
    QvInt one = 1, phaseCode = 2, singlePhase = 2, maxIterations = 30;
    double tolerance = 1e-5;
};

void LibraryCurve(benchmark::State& state)
{
    Session& s = TheSession();
    if (!s.ready) return state.SkipWithError("the case or the property library could not be opened");
    BareFluid f;
    const double t1 = kT1, t2 = kT2, p = kPressure, fraction = 0.0;
    const QvInt flag = 0, columns = 0;
    const QvInt selectors[5] = {};
    // Room for 30 values each, ten more than the 20 points asked for. `props` needs only a single
    // element because `columns` is 0.
    std::vector<double> tt(kPoints + 10), pp(kPoints + 10), vv(kPoints + 10), hh(kPoints + 10), props(1, 1e35);
    for (auto _ : state) {
        // Set again for each call because the library receives their addresses and may change
        // them.
        QvInt points = kPoints, status = 0;
        s.flcurve(&f.n, f.flows.data(), &f.massFlow, &f.one, &f.one, &f.one, &f.phaseCode, &f.singlePhase,
                  s.optionIndices, &t1, &t2, &p, &p, &flag, &fraction, &flag, &fraction, &points, &f.maxIterations,
                  &f.tolerance, tt.data(), pp.data(), vv.data(), hh.data(), selectors, &columns, props.data(), &status);
        // Only a negative status counts as a failure; zero and positive values pass.
        if (status < 0) state.SkipWithError("FLCURVE failed");
        benchmark::DoNotOptimize(hh.data());
    }
}

void InterfaceFlash(benchmark::State& state)
{
    Session& s = TheSession();
    if (!s.ready) return state.SkipWithError("the case or the property library could not be opened");
    for (auto _ : state) {
        double values[4] = {kFlashT, kPressure, 0, 0};
        if (s.FlashStream(values) != S_OK) state.SkipWithError("FlashStream failed");
        benchmark::DoNotOptimize(values[3]);
    }
}

void LibraryFlash(benchmark::State& state)
{
    Session& s = TheSession();
    if (!s.ready) return state.SkipWithError("the case or the property library could not be opened");
    BareFluid f;
    const QvInt code = 2;
    const double t = kFlashT, p = kPressure, inlet = 0.0;
    for (auto _ : state) {
        double v = 0, h = 0;
        QvInt status = 0;
        s.hcalculate(&f.n, f.flows.data(), &f.one, &f.one, &f.one, &code, &f.phaseCode, &f.singlePhase, s.optionIndices,
                     &t, &p, &v, &h, &inlet, &f.one, &f.maxIterations, &f.tolerance, &status);
        if (status < 0) state.SkipWithError("HCALCULATE failed");
        benchmark::DoNotOptimize(h);
    }
}

// Other work on the machine only ever adds time, so the least CPU time of the
// repetitions is the figure compared.
double Least(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }

// Seven repetitions give Least seven values to choose from. The name "least" is also what
// RatioReporter looks for, so the two strings must stay the same.
#define QV_PROPS_BENCHMARK(name)                                                                                       \
    BENCHMARK(name)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ComputeStatistics("least", Least)

QV_PROPS_BENCHMARK(InterfaceCurve);
QV_PROPS_BENCHMARK(LibraryCurve);
QV_PROPS_BENCHMARK(InterfaceFlash);
QV_PROPS_BENCHMARK(LibraryFlash);

// The console report, keeping each benchmark's least CPU time per iteration
// (us) over its repetitions.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> microseconds;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // Keeps only the "least" aggregate and passes over single repetitions and the other
        // statistics. The adjusted time is in the benchmark's own unit, which is microseconds
        // because the macro sets it. The key is the function name, such as InterfaceCurve, without
        // suffixes for repetitions.
        for (const Run& run : runs)
            if (!run.error_occurred && run.aggregate_name == "least")
                microseconds[run.run_name.function_name] = run.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto& us = reporter.microseconds;
    // The names built here must match the benchmark functions. A pair is printed only if both
    // halves ran, so a filter that leaves one out drops its line. With 12.40 us for the interface
    // and 11.30 us for the library, the line reports 1.10 us added.
    for (const char* what : {"Curve", "Flash"}) {
        const std::string interface = std::string("Interface") + what, library = std::string("Library") + what;
        if (us.count(interface) && us.count(library))
            std::printf("%s: interface %.2f us, library %.2f us, interface adds %.2f us (target at most 1.5 us)\n",
                        what, us[interface], us[library], us[interface] - us[library]);
    }
    // The session is a static, so without this the object would be released only during static
    // destruction, after main has returned.
    TheSession().object.Reset();
    benchmark::Shutdown();
    return 0;
}
