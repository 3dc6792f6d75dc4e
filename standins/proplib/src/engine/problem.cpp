// Building the engine's components and models from a problem definition.
#include "qv/proplib/problem.h"

#include <cctype>

namespace qv::proplib {
namespace {

// Databank correlation names and the engine property they supply.
struct CorrelationName {
    const char* name;
    Property property;
};
constexpr CorrelationName kCorrelationNames[] = {
    {"VaporPressure", Property::VapourPressure},
    {"LiquidDensity", Property::LiquidDensity},
    {"LiquidViscosity", Property::LiquidViscosity},
    {"VaporViscosity", Property::VapourViscosity},
    {"LiquidThermalConductivity", Property::LiquidConductivity},
    {"VaporThermalConductivity", Property::VapourConductivity},
    {"SurfaceTension", Property::SurfaceTension},
    {"HeatOfVaporization", Property::HeatOfVaporization},
};

struct MethodName {
    const char* name;
    Method method;
};
// Names stand in upper case because MethodFromName compares them with a Normalised name; a
// lower-case entry here would never match.
constexpr MethodName kMethodNames[] = {
    {"PR", Method::PengRobinson}, {"SRK", Method::SoaveRedlichKwong}, {"IDEAL", Method::Ideal}};

// Drops trailing blanks and folds to upper case, so "srk  " becomes "SRK"; leading blanks stay.
std::string Normalised(const std::string& name)
{
    std::string out = name;
    while (!out.empty() && out.back() == ' ') out.pop_back();
    // std::toupper is undefined for negative values other than EOF, hence the cast through
    // unsigned char.
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Returns the one-based position of the first match ignoring case and trailing blanks, or 0 when
// there is none.
int IndexOf(const std::vector<std::string>& names, const std::string& name)
{
    const std::string wanted = Normalised(name);
    // A blank name counts as not given, even if the list holds a blank entry.
    if (wanted.empty()) return 0;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (Normalised(names[i]) == wanted) return static_cast<int>(i) + 1;
    return 0;
}

// A nonzero cpig_eq takes precedence over the poling polynomial; with neither, the Correlation is
// returned as constructed.
Correlation IdealGasCpOf(const pdf::ComponentRecord& r)
{
    Correlation k;
    const int eq = static_cast<int>(r.Constant("cpig_eq"));
    if (eq != 0) {
        k.eqno = eq;
        k.c = {r.Constant("cpig_A"), r.Constant("cpig_B"), r.Constant("cpig_C"), r.Constant("cpig_D"),
               r.Constant("cpig_E")};
        k.tMin = r.Constant("cpig_Tmin");
        k.tMax = r.Constant("cpig_Tmax");
    } else if (r.Constant("poling_a0") != 0.0) {
        // Cp/R = a0 + a1 T + ... + a4 T^4, as the polynomial form 100 in J/(kmol K).
        k.eqno = 100;
        const char* names[] = {"poling_a0", "poling_a1", "poling_a2", "poling_a3", "poling_a4"};
        // The record holds Cp/R, so each coefficient is scaled by R: a0 = 4 becomes 4 R, about
        // 33.3 kJ/(kmol K).
        for (int i = 0; i < 5; ++i) k.c[i] = kGasConstant * r.Constant(names[i]);
        k.tMin = r.Constant("poling_Tmin");
        k.tMax = r.Constant("poling_Tmax");
    }
    return k;
}

}  // namespace

Component ComponentFromRecord(const pdf::ComponentRecord& r)
{
    Component c;
    c.id = r.id;
    c.mw = r.Constant("MW");
    c.tc = r.Constant("Tc");
    c.pc = r.Constant("Pc");
    c.vc = r.Constant("Vc");
    c.zc = r.Constant("Zc");
    c.omega = r.Constant("omega");
    c.tb = r.Constant("Tb");
    const double rho = r.Constant("rho_liq_60F");
    // Volume is the reciprocal of density, so 50 gives 0.02; a density of zero or less falls back
    // to Vliq_Tb and avoids the division.
    c.vstd = rho > 0.0 ? 1.0 / rho : r.Constant("Vliq_Tb");
    c.zra = r.Constant("rackett_ZRA");
    const std::string db = Normalised(r.databankId), id = Normalised(r.id);
    // Either identifier suffices, so water given another id in the problem is still recognised by
    // its databank id.
    c.isWater = db == "H2O" || db == "WATER" || id == "H2O" || id == "WATER";
    c.cpIdealGas = IdealGasCpOf(r);
    // Property names must match exactly, and others are skipped. A later record for the same
    // property replaces an earlier one. c.tc must already be set, as it stands in for a record's
    // missing critical temperature.
    for (const pdf::CorrelationRecord& k : r.correlations)
        for (const CorrelationName& n : kCorrelationNames)
            if (k.property == n.name)
                c.correlations[static_cast<int>(n.property)] =
                    Correlation{k.eqno, {k.a, k.b, k.c, k.d, k.e}, k.tMin, k.tMax, k.tc > 0.0 ? k.tc : c.tc};
    return c;
}

Method MethodFromName(const std::string& name)
{
    for (const MethodName& m : kMethodNames)
        if (Normalised(name) == m.name) return m.method;
    // Any unmatched name, blank included, selects Peng-Robinson.
    return Method::PengRobinson;
}

Problem::Problem(const pdf::ProblemDefinition& d)
    : henrySets_(d.henrySets), chemistries_(d.chemistries), freeWaterSets_(d.freeWaterSets), streams_(d.streams)
{
    for (const pdf::ComponentRecord& r : d.components) components_.push_back(ComponentFromRecord(r));
    // Tables follow the order of components_, since FluidOf hands them over as a bare array.
    for (const Component& c : components_) idealGas_.emplace_back(c);
    const std::size_t n = components_.size();
    // Row-major n x n matrix; pairs without a record keep 0, and each record fills both (i, j) and
    // (j, i).
    std::vector<double> kij(n * n, 0.0);
    for (const pdf::KijRecord& k : d.kij)
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = 0; j < n; ++j)
                if ((components_[i].id == k.first && components_[j].id == k.second) ||
                    (components_[i].id == k.second && components_[j].id == k.first))
                    kij[i * n + j] = k.value;
    std::vector<pdf::OptionSetRecord> sets = d.optionSets;
    // The global option set may be named by its method alone.
    if (!d.globalOptionSet.empty()) {
        bool defined = false;
        for (const auto& s : sets) defined = defined || Normalised(s.name) == Normalised(d.globalOptionSet);
        // The name serves as set name and method: "SRK" gives an SRK set, while an unknown name
        // ends up with Peng-Robinson.
        if (!defined) sets.push_back({d.globalOptionSet, d.globalOptionSet});
    }
    // Guarantees at least one option set, on which the fallback in OptionSetAt relies.
    if (sets.empty()) sets.push_back({"PR", "PR"});
    for (const pdf::OptionSetRecord& s : sets) {
        const Method m = MethodFromName(s.method);
        optionSets_.push_back({s.name, m, MakeModel(m, components_, kij)});
    }
    std::vector<std::string> names;
    for (const OptionSet& s : optionSets_) names.push_back(s.name);
    // One-based like IndexOf; the max turns its 0 for a name of blanks only into the first set.
    global_ = d.globalOptionSet.empty() ? 1 : std::max(1, IndexOf(names, d.globalOptionSet));
}

int Problem::OptionSetIndex(const std::string& name) const
{
    std::vector<std::string> names;
    for (const OptionSet& s : optionSets_) names.push_back(s.name);
    return IndexOf(names, name);
}
int Problem::HenrySetIndex(const std::string& name) const { return IndexOf(henrySets_, name); }
int Problem::ChemistryIndex(const std::string& name) const { return IndexOf(chemistries_, name); }
int Problem::FreeWaterIndex(const std::string& name) const { return IndexOf(freeWaterSets_, name); }

const Problem::OptionSet& Problem::OptionSetAt(int index) const
{
    // Zero, which OptionSetIndex returns for an unknown name, and other out-of-range indices
    // select the global set; with three sets, 4 does so too.
    if (index < 1 || index > static_cast<int>(optionSets_.size())) index = global_;
    return optionSets_[index - 1];
}

// The model and table pointers remain owned by this Problem, which must outlive the Fluid.
Fluid Problem::FluidOf(int index) const { return Fluid{components_, OptionSetAt(index).model.get(), idealGas_.data()}; }
Method Problem::MethodOf(int index) const { return OptionSetAt(index).method; }

// Ids are compared exactly, without Normalised. The pointer refers into streams_, so it is valid
// only while that vector is unchanged; null means no such stream.
const pdf::StreamRecord* Problem::Stream(const std::string& id) const
{
    for (const pdf::StreamRecord& s : streams_)
        if (s.id == id) return &s;
    return nullptr;
}

}  // namespace qv::proplib
