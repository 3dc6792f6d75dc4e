// Speed of the engine and of the entry points (Peng-Robinson, all kij 0), with
// the equation-of-state evaluations each call makes ("EOS", per curve point for
// curves): the count is what a faster algorithm lowers, the time per evaluation
// what a faster model lowers. M5: methane to n-pentane 0.4/0.2/0.2/0.1/0.1 at
// 250 K, 2 MPa; M10: a natural gas at 220 K, 4 MPa; M20: a wide 20-component
// mixture at 300 K, 2 MPa, all two-phase. Targets (median per call): T-P flash
// with enthalpy M5 <= 3 us, M10 <= 6 us, M20 <= 10 us; P-H flash of M5 back to
// 250 K <= 12 us; bubble and dew temperature of M5 at 2 MPa <= 3 us; a 50-point
// curve of M5 at 2 MPa from 200 K to 350 K <= 80 us. Run with
// --benchmark_repetitions=9 --benchmark_report_aggregates_only=true for medians.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "qv/contracts/proplib_api.h"
#include "qv/problem_file/problem_builder.h"
#include "qv/proplib/curve.h"
#include "qv/proplib/problem.h"

namespace {

using namespace qv::proplib;

struct Mixture {
    std::vector<qv::pdf::CaseComponent> components;
    std::vector<double> z;
    double t, p;
};

// M5 with the constants of the published mixture check; M10 and M20 from the databank.
Mixture M5()
{
    auto c = [](const char* id, double tc, double pc, double w) {
        return qv::pdf::CaseComponent{id, "", {{"Tc", tc}, {"Pc", pc}, {"omega", w}}};
    };
    return {{c("CH4", 190.564, 4599200, 0.01142), c("C2H6", 305.322, 4872200, 0.099),
             c("C3H8", 369.89, 4251200, 0.1521), c("NC4", 425.125, 3796000, 0.200810094644),
             c("NC5", 469.7, 3370000, 0.251)},
            {0.4, 0.2, 0.2, 0.1, 0.1},
            250.0,
            2e6};
}
Mixture FromDatabank(std::initializer_list<const char*> ids, std::vector<double> z, double t, double p)
{
    Mixture m;
    for (const char* id : ids) m.components.push_back({id, "", {}});
    m.z = std::move(z);
    m.t = t;
    m.p = p;
    return m;
}
Mixture M10()
{
    return FromDatabank({"N2", "CO2", "CH4", "C2H6", "C3H8", "IC4", "NC4", "IC5", "NC5", "NC6"},
                        {0.01, 0.02, 0.70, 0.10, 0.07, 0.03, 0.03, 0.015, 0.015, 0.01}, 220.0, 4e6);
}
Mixture M20()
{
    std::vector<double> z(20, 0.6 / 19.0);
    z[3] = 0.4;
    return FromDatabank({"N2",  "CO2", "H2S", "CH4", "C2H6", "C3H8", "IC4",  "NC4",     "IC5",     "NC5",
                         "NC6", "NC7", "NC8", "NC9", "NC10", "C2H4", "C3H6", "BENZENE", "TOLUENE", "CC6"},
                        z, 300.0, 2e6);
}

qv::pdf::ProblemDefinition Definition(const Mixture& m)
{
    qv::pdf::Databank bank;
    std::string error;
    bank.Load(QV_DATA_DIR, error);
    qv::pdf::CaseDescription d;
    d.components = m.components;
    d.globalOptionSet = "PR";
    qv::pdf::ProblemDefinition out;
    qv::pdf::BuildProblemDefinition(bank, d, out, error);
    out.kij.clear();  // the reference fluids have all kij 0
    return out;
}

// The fluid's model with a count of its evaluations.
class CountingModel final : public ThermoModel {
public:
    explicit CountingModel(const ThermoModel& model) : model_(model) {}
    std::size_t Size() const override { return model_.Size(); }
    using ThermoModel::Evaluate;
    double Evaluate(double t, double p, const double* x, PhaseKind kind, const PhaseOutputs& out) const override
    {
        ++count;
        return model_.Evaluate(t, p, x, kind, out);
    }
    mutable long count = 0;

private:
    const ThermoModel& model_;
};

struct Engine {
    explicit Engine(const Mixture& m)
        : mixture(m), problem(Definition(m)), fluid(problem.FluidOf(0)),
          counting(*fluid.model), counted{fluid.components, &counting}
    {}
    // Evaluations of one call of `calculate` on the counted fluid, divided by `per`.
    template <class Calculate>
    double EvaluationsOf(Calculate calculate, double per = 1.0)
    {
        counting.count = 0;
        calculate(counted);
        return static_cast<double>(counting.count) / per;
    }
    Mixture mixture;
    Problem problem;
    Fluid fluid;
    CountingModel counting;
    Fluid counted;
};

void EngineFlashTP(benchmark::State& state, Mixture (*make)())
{
    Engine e(make());
    FlashState s;
    auto flash = [&](const Fluid& f) { return FlashTP(f, e.mixture.z, e.mixture.t, e.mixture.p, {}, s); };
    state.counters["EOS"] = e.EvaluationsOf(flash);
    for (auto _ : state) benchmark::DoNotOptimize(flash(e.fluid));
    state.counters["V"] = s.vapourFraction;
}
BENCHMARK_CAPTURE(EngineFlashTP, M5, M5)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(EngineFlashTP, M10, M10)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(EngineFlashTP, M20, M20)->Unit(benchmark::kMicrosecond);

void EngineFlashPH(benchmark::State& state)
{
    Engine e(M5());
    FlashState tp, s;
    FlashTP(e.fluid, e.mixture.z, 250.0, 2e6, {}, tp);
    auto flash = [&](const Fluid& f) { return FlashPH(f, e.mixture.z, 2e6, tp.h, {}, s); };
    state.counters["EOS"] = e.EvaluationsOf(flash);
    for (auto _ : state) benchmark::DoNotOptimize(flash(e.fluid));
    state.counters["T"] = s.t;
}
BENCHMARK(EngineFlashPH)->Unit(benchmark::kMicrosecond);

// Bubble (v = 0) and dew (v = 1) temperature of M5 at 2 MPa.
void EngineSaturationT(benchmark::State& state, double v)
{
    Engine e(M5());
    FlashState s;
    auto flash = [&](const Fluid& f) { return FlashPV(f, e.mixture.z, 2e6, v, {}, s); };
    state.counters["EOS"] = e.EvaluationsOf(flash);
    for (auto _ : state) benchmark::DoNotOptimize(flash(e.fluid));
    state.counters["T"] = s.t;
}
BENCHMARK_CAPTURE(EngineSaturationT, Bubble, 0.0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(EngineSaturationT, Dew, 1.0)->Unit(benchmark::kMicrosecond);

void EngineCurve50(benchmark::State& state)
{
    Engine e(M5());
    std::vector<FlashState> points;
    auto curve = [&](const Fluid& f) {
        return HeatingCurve(f, e.mixture.z, {200.0, 2e6}, {350.0, 2e6}, 50, {}, points);
    };
    curve(e.fluid);
    state.counters["EOS/point"] = e.EvaluationsOf(curve, static_cast<double>(points.size()));
    for (auto _ : state) benchmark::DoNotOptimize(curve(e.fluid));
    state.counters["points"] = static_cast<double>(points.size());
}
BENCHMARK(EngineCurve50)->Unit(benchmark::kMicrosecond);

// The same through the entry points, on a run started from a problem file.
struct LibraryRun {
    explicit LibraryRun(const Mixture& m) : z(m.z)
    {
        const auto folder = std::filesystem::temp_directory_path();
        const std::string path = (folder / "qv_proplib_bench.vxpdf").string(), work = folder.string() + "/";
        std::string error;
        qv::pdf::WriteProblemDefinition(Definition(m), path, error);
        QvInt status = 0, version = 38;
        CALLSETJMP("qv_proplib_bench", path.c_str(), work.c_str(), &status, CALLTERM, CALLABORT, nullptr, &version);
        n = static_cast<QvInt>(z.size());
    }
    ~LibraryRun() { CLOSEPDF(); }
    QvInt Flash(QvInt code, double s1, double s2, double& r1, double& r2, double inlet = 0.0)
    {
        QvInt status = 0;
        HCALCULATE(&n, z.data(), &one, &one, &one, &code, &phase, &single, indices, &s1, &s2, &r1, &r2, &inlet, &one,
                   &iterations, &tolerance, &status);
        return status;
    }
    std::vector<double> z;
    QvInt n = 0, one = 1, phase = 2, single = 1, iterations = 30, indices[6] = {1, 0, 0, 0, 0, 0};
    double tolerance = 1e-5;
};

void EntryFlashTP(benchmark::State& state, Mixture (*make)())
{
    const Mixture m = make();
    LibraryRun run(m);
    double v = 0, h = 0;
    for (auto _ : state) benchmark::DoNotOptimize(run.Flash(2, m.t, m.p, v, h));
    state.counters["V"] = v;
}
BENCHMARK_CAPTURE(EntryFlashTP, M5, M5)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(EntryFlashTP, M10, M10)->Unit(benchmark::kMicrosecond);

void EntryFlashPQ(benchmark::State& state)
{
    LibraryRun run(M5());
    double v = 0, h = 0, t = 0, v1 = 0;
    run.Flash(2, 250.0, 2e6, v, h);
    for (auto _ : state) {
        t = 0.0;  // no starting temperature
        benchmark::DoNotOptimize(run.Flash(1, 2e6, 0.0, t, v1, h));
    }
    state.counters["T"] = t;
}
BENCHMARK(EntryFlashPQ)->Unit(benchmark::kMicrosecond);

void EntryBubbleT(benchmark::State& state)
{
    LibraryRun run(M5());
    double t = 0, h = 0;
    for (auto _ : state) {
        t = 0.0;
        benchmark::DoNotOptimize(run.Flash(3, 2e6, 0.0, t, h));
    }
    state.counters["T"] = t;
}
BENCHMARK(EntryBubbleT)->Unit(benchmark::kMicrosecond);

void EntryCurve50(benchmark::State& state)
{
    LibraryRun run(M5());
    std::vector<double> t(60), p(60), v(60), h(60), props(60);
    const QvInt selectors[5] = {0, 0, 0, 0, 0}, none = 0, flag = 0;
    const double t1 = 200.0, t2 = 350.0, pr = 2e6, mass = 1.0, vf = 0.0;
    QvInt points = 50, status = 0;
    for (auto _ : state) {
        points = 50;
        FLCURVE(&run.n, run.z.data(), &mass, &run.one, &run.one, &run.one, &run.phase, &run.single, run.indices, &t1,
                &t2, &pr, &pr, &flag, &vf, &flag, &vf, &points, &run.iterations, &run.tolerance, t.data(), p.data(),
                v.data(), h.data(), selectors, &none, props.data(), &status);
    }
    state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(EntryCurve50)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
