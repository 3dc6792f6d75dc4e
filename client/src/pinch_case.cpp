/*
 * Turns a case into a table of streams for the pinch targets. GatherCaseStreams opens the case and
 * asks for its data; the records in the responses pass through Keep into the flowsheet builder,
 * whose result becomes the plan. Each planned stream starts as one straight segment, which Samples
 * and Linearise replace when its curve request gives usable points. The extraction has to finish
 * before the plan is made, and a curve that fails costs a warning, not the stream.
 */
#include "pinch_case.h"

#include <chrono>
#include <filesystem>
#include <iostream>

#include "case_run.h"
#include "flowsheet_json.h"
#include "progress.h"
#include "shorthand_table.h"

namespace qvclient {
namespace {

using qv::pinch::CurveSample;
using qv::pinch::Side;

// The case's requests: extraction calls go to the flowsheet; what the
// responses report goes to stderr, except the failure of a curve, which the
// command reports itself when it falls back to a straight segment.
class PinchCaseRun : public CaseRun {
public:
    explicit PinchCaseRun(const CommandLine& line) : CaseRun("pinch", line) {}

    FlowsheetBuilder& flowsheet() { return flowsheet_; }

protected:
    void Keep(const std::string&, const Json& response) override
    {
        for (const Json& record : response.value("sink", Json::array())) flowsheet_.Add(record);
    }
    // Calls whose names begin with "Compute" are the quiet ones; failures of other calls are still
    // reported.
    bool ReportsFailureOf(const std::string& call) const override { return !call.starts_with("Compute"); }

private:
    FlowsheetBuilder flowsheet_;
};

// The curve points as cumulative heat from the supply end, scaled so that
// the whole curve carries the duty; none when the curve is unusable.
std::vector<CurveSample> Samples(const Json& out, double duty)
{
    const std::vector<double> t = ResultArray(out["saTCalc"]), v = ResultArray(out["saVCalc"]),
                              h = ResultArray(out["saHCalc"]);
    // The arrays may differ in length: points past the shortest are dropped, and fewer than two
    // make no curve.
    const std::size_t n = std::min({t.size(), v.size(), h.size()});
    if (n < 2) return {};
    // One t or h of 1e35 or more discards the whole curve; v is not tested.
    for (std::size_t i = 0; i < n; ++i)
        if (t[i] >= 1e35 || h[i] >= 1e35) return {};
    const double span = h[n - 1] - h[0];
    if (span == 0.0) return {};
    std::vector<CurveSample> samples;
    // Dividing by the signed span makes the share run from 0 to 1 whether h rises or falls: h of
    // 300, 150, 100 with a duty of 1000 gives heats of 0, 750 and 1000.
    for (std::size_t i = 0; i < n; ++i) samples.push_back({t[i], duty * (h[i] - h[0]) / span, v[i]});
    return samples;
}

qv::pinch::Stream StraightStream(const PlannedStream& planned)
{
    qv::pinch::Stream stream;
    stream.name = planned.name;
    stream.side = planned.side;
    // Equal end temperatures select the two-phase film coefficient, different ones the liquid
    // coefficient.
    const double htc = planned.tSupply == planned.tTarget ? planned.films.twoPhase : planned.films.liquid;
    stream.segments.push_back({planned.tSupply, planned.tTarget, planned.duty, htc});
    return stream;
}

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

CaseStreams GatherCaseStreams(const CommandLine& line, const CurveSettings& settings)
{
    CaseStreams result;
    result.table.units = qv::pinch::TableUnits{};  // K, W, $
    Progress progress("starting");
    PinchCaseRun run(line);
    // The observer holds a reference to progress, which is declared before run and so is destroyed
    // after it.
    if (progress.active()) run.session().sink().SetObserver([&](const Json& r) { progress.Count(r); });

    const std::string casePath = std::filesystem::absolute(line.positional[0]).string();
    const auto started = std::chrono::steady_clock::now();
    progress.Stage("opening " + line.positional[0]);
    // read stays false when the case does not open or the extraction returns anything but S_OK.
    // Plan and curves are then skipped, but the case is still closed below.
    if (CaseReadable(run.OpenCase(casePath))) {
        progress.Stage("extracting");
        result.read = ResultOf(run.Request("GetFlowSheetData", Json::object())) == S_OK;
    }
    result.extractSeconds = SecondsSince(started);

    if (result.read) {
        CasePlan plan = PlanCaseStreams(run.flowsheet().Result(), settings.dtmin);
        for (const std::string& why : plan.leftOut) result.warnings.push_back("left out " + why);
        const auto curvesStarted = std::chrono::steady_clock::now();
        std::size_t done = 0;
        for (const PlannedStream& planned : plan.streams) {
            // done advances only while progress is shown; a stage appears at 50, 100 and so on.
            if (progress.active() && ++done % 50 == 0)
                progress.Stage("curves " + std::to_string(done) + " of " + std::to_string(plan.streams.size()));
            std::vector<CurveSample> samples;
            if (planned.approximate)
                result.warnings.push_back(planned.name + ": taken as a straight line (" + planned.straightBecause +
                                          ")");
            // With an empty method no request is made and the straight segment stands.
            if (!planned.method.empty()) {
                Json args = planned.args;
                args["nPoints"] = settings.points;
                const Json response = run.Request(planned.method, args);
                ++result.curves;
                if (!response.contains("error") && ResultOf(response) == S_OK)
                    samples = Samples(response["out"], planned.duty);
                // Reached by a refused request, a failing result code and a curve that Samples
                // turned down; the warning shows hr_hex where the response has one.
                if (samples.empty()) {
                    result.warnings.push_back(planned.name + ": " + planned.method + " gave no usable curve (" +
                                              response.value("hr_hex", std::string("refused")) +
                                              "), taken as a straight line");
                }
            }
            // Built in either case for its name and side; a usable curve then replaces just the
            // segments.
            qv::pinch::Stream stream = StraightStream(planned);
            if (!samples.empty())
                stream.segments = qv::pinch::Linearise(samples, planned.side, settings.tolerance, planned.films);
            result.table.problem.streams.push_back(std::move(stream));
        }
        result.curveSeconds = SecondsSince(curvesStarted);
        result.table.problem.utilities = std::move(plan.utilities);
        result.units = std::move(plan.units);
    }
    progress.Stage("closing");
    run.CloseCase();
    return result;
}

}  // namespace qvclient
