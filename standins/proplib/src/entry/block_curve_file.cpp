/*
 * Writes the heating or cooling curves of one side of a block as text, or returns the status of
 * the first check that fails. WriteBlockCurveFile checks the block type and duty, then each
 * stream's flows and conditions, then the directions of heat flow, and only after that lets
 * WriteStream run the flashes. The text gathers in one memory buffer and the file is opened once
 * that is complete, so a failed check or flash leaves an existing file untouched.
 */
#include "block_curve_file.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <sstream>

#include "point_properties.h"
#include "qv/contracts/physical_ranges.h"
#include "qv/proplib/curve.h"
#include "qv/proplib/transport.h"

namespace qv::proplib::entry {
namespace {

// Block types whose sides exchange heat and so can be described by curves.
constexpr const char* kExtractedTypes[] = {
    "HEATER",  "XCHG",     "XCHGN",  "TUBEXR",  "FANXR",   "DRUM2",    "DRUM3",   "DECANTER", "GASMACHN",
    "TRAYCOL", "CRUDECOL", "NETCOL", "FLUXCOL", "EXTRACT", "SHORTCOL", "SIMPCOL", "QUIKCOL",
};

// The property columns of every curve row, after T, P, V, H.
constexpr PropertyColumn kPsfColumns[] = {
    {Transport::Viscosity, PhaseKind::Liquid},      {Transport::Viscosity, PhaseKind::Vapour},
    {Transport::Conductivity, PhaseKind::Liquid},   {Transport::Conductivity, PhaseKind::Vapour},
    {Transport::Density, PhaseKind::Liquid},        {Transport::Density, PhaseKind::Vapour},
    {Transport::HeatCapacity, PhaseKind::Liquid},   {Transport::HeatCapacity, PhaseKind::Vapour},
    {Transport::SurfaceTension, PhaseKind::Liquid},
};
// The names follow the order in which WriteStream prints a row: the four state values, then
// kPsfColumns from first to last. A column added or moved there needs the same change here.
constexpr const char* kPsfHeader =
    "columns T[K] P[Pa] V[-] H[J/kg] MU_L[Pa.s] MU_V[Pa.s] K_L[W/m.K] K_V[W/m.K] RHO_L[kg/m3] "
    "RHO_V[kg/m3] CP_L[J/kg.K] CP_V[J/kg.K] SIGMA[N/m]";
constexpr int kDefaultPoints = 10;

bool Extracted(const std::string& type)
{
    std::string upper = type;
    // The cast to unsigned char is needed because toupper is undefined for negative char values.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return std::any_of(std::begin(kExtractedTypes), std::end(kExtractedTypes),
                       [&](const char* t) { return upper == t; });
}

// NaN and infinities count as not given, as do kMissing itself and anything above it.
bool Given(double v) { return std::isfinite(v) && v < kMissing; }

std::string Field(const std::string& s) { return s.empty() ? "\"\"" : "\"" + s + "\""; }

// One stream's curves; false when a flash fails.
bool WriteStream(std::ostream& out, const Problem& problem, const BlockSide& side, const SideStream& s, int index,
                 const std::vector<double>& z)
{
    // Curves use option set 0 and default flash options; nothing in BlockSide selects others.
    const Fluid fluid = problem.FluidOf(0);
    const FlashOptions options;
    FlashState in, outlet;
    if (FlashTP(fluid, z, s.tIn, s.pIn, options, in) != FlashStatus::Ok ||
        FlashTP(fluid, z, s.tOut, s.pOut, options, outlet) != FlashStatus::Ok)
        return false;
    const bool heated = s.tOut > s.tIn;
    double from = s.tIn, to = s.tOut;
    if (qv::ranges::TemperatureInRange(side.tHigh) &&
        qv::ranges::TemperatureInRange(side.tLow)) {  // widen to the range
        // Widening only extends the stream's own span, in its direction of travel. Heated from 300
        // to 350 with a range of 290 to 340 runs 290 to 350; cooled from 400 to 320 with a range
        // of 310 to 380 runs 400 to 310.
        from = heated ? std::min(from, side.tLow) : std::max(from, side.tHigh);
        to = heated ? std::max(to, side.tHigh) : std::min(to, side.tLow);
    }
    const double mw = MolecularWeight(fluid, z);
    out << "stream " << Field(s.name) << " side " << index + 1 << (heated ? " heated" : " cooled")
        << (s.utility ? " utility" : "") << '\n';
    // These two lines give the stream's real end states, which can lie inside the widened curve.
    // Dividing by mw turns J/kmol into J/kg.
    out << "inlet " << s.tIn << ' ' << s.pIn << ' ' << in.vapourFraction << ' ' << in.h / mw << '\n';
    out << "outlet " << s.tOut << ' ' << s.pOut << ' ' << outlet.vapourFraction << ' ' << outlet.h / mw << '\n';
    std::vector<std::pair<double, double>> levels;  // pressure at `from`, at `to`
    for (const double p : s.pressureLevels) levels.emplace_back(p, p);
    // A listed level is held constant along the curve; without any, the one curve runs from inlet
    // to outlet pressure.
    if (levels.empty()) levels.emplace_back(s.pIn, s.pOut);
    for (const auto& [p1, p2] : levels) {
        std::vector<FlashState> points;
        // A curve needs its two ends, so a count below 2, including the default 0 of SideStream,
        // becomes 10.
        const int count = s.points >= 2 ? s.points : kDefaultPoints;
        if (HeatingCurve(fluid, z, {from, p1}, {to, p2}, count, options, points) != CurveStatus::Ok) return false;
        out << "pressure-level " << p1 << ' ' << p2 << " points " << points.size() << '\n' << kPsfHeader << '\n';
        for (const FlashState& pt : points) {
            out << pt.t << ' ' << pt.p << ' ' << pt.vapourFraction << ' ' << pt.h / mw;
            for (const PropertyColumn& c : kPsfColumns) out << ' ' << ColumnValue(fluid, pt, c);
            out << '\n';
        }
    }
    out << "end\n";
    return true;
}

}  // namespace

QvInt WriteBlockCurveFile(const Problem& problem, const BlockSide& side, const std::string& path)
{
    if (!Extracted(side.type)) return kPsfTypeNotExtracted;
    // The test is on the magnitude, so a negative duty is accepted.
    if (!Given(side.duty) || std::abs(side.duty) < 1e-9) return kPsfZeroDuty;
    std::vector<std::vector<double>> compositions;
    for (const SideStream& s : side.streams) {
        const pdf::StreamRecord* record = problem.Stream(s.name);
        std::vector<double> z(problem.Size(), 0.0);
        double total = 0.0;
        if (record)
            for (double f : record->moleFlows) total += f;
        if (!record || !(total > 0.0)) return s.utility ? kPsfUtilityError : kPsfUnknownStream;
        // Relies on the record holding at least one flow per component of the problem.
        for (std::size_t i = 0; i < z.size(); ++i) z[i] = record->moleFlows[i] / total;
        if (!qv::ranges::TemperatureInRange(s.tIn) || !qv::ranges::TemperatureInRange(s.tOut) ||
            !qv::ranges::PressureInRange(s.pIn) || !qv::ranges::PressureInRange(s.pOut) ||
            !std::all_of(s.pressureLevels.begin(), s.pressureLevels.end(), qv::ranges::PressureInRange))
            return s.utility ? kPsfUtilityError : kPsfFlashFailed;
        compositions.push_back(std::move(z));
    }
    // A single stream has no partner to exchange heat with, so its direction is not checked.
    if (side.streams.size() >= 2) {
        const bool anyHeated =
            std::any_of(side.streams.begin(), side.streams.end(), [](const SideStream& s) { return s.tOut > s.tIn; });
        const bool anyCooled =
            std::any_of(side.streams.begin(), side.streams.end(), [](const SideStream& s) { return s.tOut < s.tIn; });
        if (!anyHeated) return kPsfBothCooled;
        if (!anyCooled) return kPsfBothHeated;
    }
    std::ostringstream out;
    out.precision(10);
    out << "% qvpsf 1\n"
        << "block " << Field(side.block) << " type " << Field(side.type) << " heater " << Field(side.heaterType)
        << " stage " << side.stage << " column " << side.column << " pumparound " << Field(side.pumparound)
        << " stripper " << Field(side.stripper) << '\n'
        << "duty " << side.duty << '\n'
        << "target " << side.targetFlag << " hot-tube " << side.hotTubeFlag << " utility-side " << side.utilitySide
        << '\n';
    for (std::size_t i = 0; i < side.streams.size(); ++i)
        if (!WriteStream(out, problem, side, side.streams[i], static_cast<int>(i), compositions[i]))
            return kPsfFlashFailed;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << out.str();
    // Flushing here brings a write error out while it can still be reported. A failed open leaves
    // the stream in a failed state and so ends in the same status.
    return file.flush() ? kPsfWritten : kPsfCannotWrite;
}

}  // namespace qv::proplib::entry
