// Adiabatic mixing of streams of the case: in flow mode every valid stream is
// flashed at the conditions the client gives, kept in the library under its id
// and mixed there at the lowest pressure; in id mode the library mixes the
// streams as the case holds them.
#include <algorithm>
#include <cmath>

#include "argument_checks.h"
#include "packing.h"
#include "qv/props/calculations.h"
#include "qv/props/fluid_input.h"
#include "qv/props/problem_file.h"
#include "qv/props/property_computation.h"
#include "qv/tree/error_log.h"
#include "qv/tree/session.h"

namespace qv {
namespace {

constexpr double kSmallestFlow = 1e-15;

struct MixStream {
    std::string id;
    double t = kMissing, p = kMissing, flow = kMissing, h = 0.0;
    std::vector<QvInt> packedId;
};

// The ids packed four characters to a word, each padded to the longest id.
bool PackIds(CPropertyComputation& b, std::vector<MixStream>& streams)
{
    std::size_t width = 0;
    for (const MixStream& s : streams) width = std::max(width, s.id.size());
    b.idLength = static_cast<std::int32_t>(width);
    b.idWords = static_cast<std::int32_t>((width + 3) / 4);
    for (MixStream& s : streams)
        if (!calc::PackText(b, s.id, width, s.packedId)) return false;
    return true;
}

std::vector<QvInt> IdTable(const std::vector<MixStream>& streams)
{
    std::vector<QvInt> table;
    for (const MixStream& s : streams) table.insert(table.end(), s.packedId.begin(), s.packedId.end());
    return table;
}

// Scales the gathered composition to the mass flow the client gives.
void ScaleToMassFlow(CPropertyComputation& b, double massFlow)
{
    double mass = 0.0;
    for (std::size_t i = 0; i < b.moleFlows.size(); ++i) mass += b.componentValues[i] * b.moleFlows[i];
    for (std::size_t i = 0; i < b.moleFlows.size(); ++i) {
        const double m = mass > 0.0 ? massFlow * b.componentValues[i] * b.moleFlows[i] / mass : 0.0;
        b.moleFlows[i] = b.componentValues[i] != 0.0 ? m / b.componentValues[i] : 0.0;
    }
}

// FILLSTRINFO and MIXSTREAMS take and give one value per component of the
// library's problem file, without a count. The file holds every component the
// case specifies, those the session's list names first (the list is read from
// a stream's composition and may name fewer), so buffers of this size with the
// session's components at their start serve both.
std::size_t LibraryComponentCount(const SimTree& tree, const ExtractionState& extraction)
{
    ComPtr<ISimNode> specified = tree.FindNode("Data\\Components\\Specifications\\Input\\TYPE");
    return static_cast<std::size_t>(std::max(extraction.componentCount, tree.ChildCount(specified.Get())));
}

int Unavailable()
{
    WriteErrorLog(nullptr, kLogWarning, "Thermyx routines not available for calculations");
    return kNotAvailable;
}

// Flashes one stream at the given conditions and keeps it in the library.
int KeepStream(const SimTree& tree, const ExtractionState& extraction, CPropertyComputation& b, MixStream& s)
{
    ScaleToMassFlow(b, s.flow);
    b.NormalizeFlashLimits();
    b.ApplyPropertyOptions("", kBlock);
    if (!b.library().HCALCULATE || !b.library().FILLSTRINFO) return Unavailable();
    std::vector<double> flows = b.moleFlows;
    flows.resize(std::max(flows.size(), LibraryComponentCount(tree, extraction)), 0.0);
    const QvInt code = 2, one = 1;
    const double zero = 0.0;
    double vapourFraction = 0.0;
    QvInt status = 0;
    b.library().HCALCULATE(&b.nComponents, b.moleFlows.data(), &kFixedArgument, &kFixedArgument, &kFixedArgument, &code,
                           &b.phaseCode, &b.singlePhase, b.optionIndices, &s.t, &s.p, &vapourFraction, &s.h, &zero,
                           &one, &b.maxIterations, &b.tolerance, &status);
    if (status < 0 || !LibraryValuesFinite({s.h})) {
        WriteErrorLog(nullptr, kLogWarning,
                      "Error while performing FLASH calculations for stream %s in MixStreams routine", s.id.c_str());
        return kNotAvailable;
    }
    const QvInt words = b.idWords;
    b.library().FILLSTRINFO(s.packedId.data(), &words, flows.data(), &s.t, &s.p, &s.h, &kFixedArgument, &kFixedArgument,
                            &kFixedArgument, &b.phaseCode, &b.singlePhase, b.optionIndices, &b.maxIterations,
                            &b.tolerance, &status);
    if (status < 0) {
        WriteErrorLog(nullptr, kLogWarning,
                      "Error while performing FLASH calculations for stream %s in FILLSTRINFO routine", s.id.c_str());
        return kNotAvailable;
    }
    return 0;
}

// A stream of the flow mode takes part when its three values are below the
// missing marker and its flow is not negligible.
bool ValidStream(double t, double p, double flow)
{
    return t < kMissing && p < kMissing && flow < kMissing && flow > kSmallestFlow;  // NaN is below nothing
}

// The temperatures and pressures of the streams that take part.
bool ValidStreamsInRange(const MixInput& input)
{
    calc::ArgumentCheck check("MixStreams");
    const std::size_t n = std::min({input.temperatures.size(), input.pressures.size(), input.flows.size()});
    for (std::size_t i = 0; i < n && check.ok(); ++i)
        if (ValidStream(input.temperatures[i], input.pressures[i], input.flows[i]))
            check.Temperature("saStreamTemp", input.temperatures[i]).Pressure("saStreamPres", input.pressures[i]);
    return check.ok();
}

std::string JoinedIds(const std::vector<MixStream>& streams)
{
    std::string ids;
    for (const MixStream& s : streams) ids += (ids.empty() ? "" : ",") + s.id;
    return ids;
}

// The mixture the library reports, all of it finite.
int MixtureFinite(const MixResult& r)
{
    const bool finite = LibraryValuesFinite({r.temperature, r.pressure, r.vapourFraction, r.flow, r.enthalpy}) &&
                        LibraryValuesFinite(r.moleFractions);
    return finite ? 0 : kCalculationFailed;
}

int MixByFlow(const SimTree& tree, const ExtractionState& extraction, CPropertyComputation& b,
              std::vector<MixStream>& streams, MixResult& result)
{
    // A stream whose input cannot be gathered has no enthalpy and is unknown to
    // the library, so it is left out of the mix, its totals and its table.
    std::vector<MixStream> kept;
    for (MixStream& s : streams) {
        if (!GatherStreamInput(tree, b, s.id)) {
            WriteErrorLog(nullptr, kLogWarning, "Stream %s is left out of the mix: its input could not be gathered",
                          s.id.c_str());
            continue;
        }
        if (int r = KeepStream(tree, extraction, b, s); r != 0) return r;
        kept.push_back(s);
    }
    result.pressure = kMissing;
    result.flow = 0.0;
    double enthalpyFlow = 0.0;
    for (const MixStream& s : kept) {
        result.pressure = std::min(result.pressure, s.p);
        result.flow += s.flow;
        enthalpyFlow += s.flow * s.h;
    }
    result.enthalpy = result.flow > 0.0 ? enthalpyFlow / result.flow : 0.0;
    result.totalsSet = true;
    if (kept.empty()) {
        WriteErrorLog(nullptr, kLogWarning, "no stream has valid input data");
        return kNotAvailable;
    }
    b.NormalizeFlashLimits();
    if (!b.library().MIXSTREAMS) return Unavailable();
    const std::vector<QvInt> table = IdTable(kept);
    const QvInt count = static_cast<QvInt>(kept.size()), words = b.idWords;
    QvInt status = 0;
    b.library().MIXSTREAMS(&count, table.data(), &words, &result.enthalpy, &result.pressure, &result.vapourFraction,
                           &result.temperature, &kFixedArgument, &kFixedArgument, &kFixedArgument, &b.phaseCode,
                           &b.singlePhase, &b.maxIterations, &b.tolerance, result.moleFractions.data(), &status);
    if (status < 0) {
        WriteErrorLog(nullptr, kLogWarning,
                      "Error while performing FLASH calculations for stream %s in FILLSTRINFO routine",
                      JoinedIds(kept).c_str());
        return kCalculationFailed;
    }
    return MixtureFinite(result);
}

int MixById(const SimTree& tree, CPropertyComputation& b, const std::vector<MixStream>& streams, MixResult& result)
{
    // The flash limits and phase settings come from the first stream gathered.
    for (const MixStream& s : streams)
        if (GatherStreamInput(tree, b, s.id)) break;
    if (!b.library().MIXSTREAMBYID) return Unavailable();
    const std::vector<QvInt> table = IdTable(streams);
    const QvInt count = static_cast<QvInt>(streams.size()), words = b.idWords;
    QvInt status = 0;
    b.library().MIXSTREAMBYID(&count, table.data(), &words, &result.temperature, &result.pressure,
                              &result.vapourFraction, &result.flow, &result.enthalpy, result.moleFractions.data(),
                              &b.phaseCode, &b.singlePhase, &b.maxIterations, &b.tolerance, &status);
    if (status < 0) {
        WriteErrorLog(nullptr, kLogWarning,
                      "Error while performing FLASH calculations for stream %s in FILLSTRINFO routine",
                      JoinedIds(streams).c_str());
        return kCalculationFailed;
    }
    return MixtureFinite(result);
}

}  // namespace

HRESULT MixStreams(CQueryVireo& session, MixInput input, MixResult& result)
{
    if (!input.byId && !ValidStreamsInRange(input)) return E_INVALIDARG;
    if (HRESULT hr = CalculationPrologue(session, session.mode.isFromTubewise); hr != S_OK) return hr;
    CPropertyComputation b(session);
    if (session.extraction.componentCount <= 0) return E_FAIL;
    const std::size_t n = input.ids.size();
    if (!input.byId && (input.temperatures.size() < n || input.pressures.size() < n || input.flows.size() < n))
        return E_INVALIDARG;
    std::vector<MixStream> streams;
    for (std::size_t i = 0; i < n; ++i) {
        MixStream s;
        s.id = calc::TrimBlanks(input.ids[i]);
        if (!input.byId) {
            s.t = input.temperatures[i];
            s.p = input.pressures[i];
            s.flow = input.flows[i];
            const bool valid = ValidStream(s.t, s.p, s.flow);
            if (!valid) continue;
        }
        streams.push_back(std::move(s));
    }
    if (!input.byId && streams.empty()) {
        WriteErrorLog(&session, kLogWarning, "no stream has valid input data");
        return E_FAIL;
    }
    if (int ready = b.EnsureLibraryReady(); ready != kLibraryReady) return ready;
    if (!PackIds(b, streams)) return E_FAIL;
    b.phaseCode = 2;
    b.singlePhase = 1;
    const SimTree& tree = session.connection.tree;
    result.moleFractions.assign(LibraryComponentCount(tree, session.extraction), 0.0);
    const int core =
        input.byId ? MixById(tree, b, streams, result) : MixByFlow(tree, session.extraction, b, streams, result);
    result.moleFractions.resize(static_cast<std::size_t>(session.extraction.componentCount));
    if (core == 0) return S_OK;
    return core == kCalculationFailed ? core : E_FAIL;
}

}  // namespace qv
