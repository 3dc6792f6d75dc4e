// Heating curves the simulator computed for condensers, reboilers and
// interconnecting streams: choosing the best usable curve and reading its
// columns point by point.
#include <array>
#include <string_view>

#include "qv/platform/ascii.h"
#include "qv/platform/variant.h"
#include "qv/props/calculations.h"
#include "qv/props/problem_file.h"
#include "qv/props/property_computation.h"
#include "qv/tree/session.h"

namespace qv {
namespace {

// Each of these columns that has a value at point 1 adds one to a curve's score; none of them is
// required.
constexpr std::array<const char*, 7> kTransportProperties = {
    "LIQUID MUMX", "VAPOR MUMX", "LIQUID RHOMX", "VAPOR RHOMX", "LIQUID KMX", "VAPOR KMX", "LIQUID SIGMAMX"};

// The three lists run in parallel: one zero-based index names a curve, its range option and its
// owner. Once FindCurveNodes succeeds, curves is set and count is at least 1, but rangeOptions and
// owners may still be null, so their users test them first.
struct CurveNodes {
    ComPtr<ISimNode> curves;        // Output\Prop Data\<kind>
    ComPtr<ISimNode> rangeOptions;  // Input\<range-option list>
    ComPtr<ISimNode> owners;        // Input\<owner list>
    int count = 0;
};

// Fails when the block, its Input, its Prop Data or the curve list is absent, or when that list is
// empty. Absent range options or owners do not make it fail.
bool FindCurveNodes(const SimTree& tree, const SimCurveRef& ref, CurveNodes& nodes)
{
    struct CurveKind {
        const char* kind;
        const char* rangeOptions;
        const char* owners;
    };
    static constexpr CurveKind kConnectStream{"ICH_HCUR", "OPT_RANGE3", "ICHTR_STRM"};
    static constexpr CurveKind kCondenser{"COND_HCU", "OPT_RANGE", "CH_COL"};
    static constexpr CurveKind kReboiler{"REB_HCUR", "OPT_RANGE2", "RH_COL"};
    // A connecting stream number of 1 or more decides first, whatever the stage. Otherwise the
    // stage decides: 2 or lower reads the condenser curves, 3 or higher the reboiler curves.
    const CurveKind& kind = ref.icStreamNo >= 1 ? kConnectStream : ref.fromStage <= 2 ? kCondenser : kReboiler;

    ComPtr<ISimNode> block = tree.FindObjectNode(ref.blockId, kBlock);
    ComPtr<ISimNode> input = block ? tree.FindNode(block.Get(), "Input") : nullptr;
    ComPtr<ISimNode> data = block ? tree.FindNode(block.Get(), "Output\\Prop Data") : nullptr;
    if (!input || !data) return false;
    nodes.curves = tree.FindNode(data.Get(), kind.kind);
    nodes.count = tree.ChildCount(nodes.curves.Get());
    if (nodes.count < 1) return false;
    nodes.rangeOptions = tree.FindNode(input.Get(), kind.rangeOptions);
    nodes.owners = tree.FindNode(input.Get(), kind.owners);
    return true;
}

// Takes a zero-based index. A curve without a range option counts as usable, since only an
// explicit LIST entry, in any case, rules it out.
bool ListedAsUnusable(const SimTree& tree, const CurveNodes& nodes, int index)
{
    ComPtr<ISimNode> option = nodes.rangeOptions ? tree.NodeItem(nodes.rangeOptions.Get(), index) : nullptr;
    return option && EqualsNoCase(tree.SimNodeRecordValue(option.Get()), "LIST");
}

// Gives kNoUnitCategory for a null node, a failed attribute read or a value that is not a 32-bit
// integer, so callers can compare the result without a separate error path.
std::int32_t UnitCategoryOf(ISimNode* node)
{
    const Variant reserved;
    Variant value;
    if (node && SUCCEEDED(node->GetNodeAttribute(kAttrUnitCategory, reserved.Get(), value.Receive())) && value.IsI4())
        return value.I4();
    return kNoUnitCategory;
}

// Curves are addressed by column name and point number as text, with points counted from 1. A null
// curve gives a null entry.
ComPtr<ISimNode> Entry(const SimTree& tree, ISimNode* curve, const char* property, int point)
{
    return curve ? tree.NodeItem(curve, property, std::to_string(point)) : nullptr;
}

// The usefulness of curve `index`: 0 when it cannot be used, else one point per
// enthalpy column form, the mass flow and each transport property present.
int Score(const SimTree& tree, const CurveNodes& nodes, const SimCurveRef& ref, int index)
{
    if (ListedAsUnusable(tree, nodes, index)) return 0;
    // The owner is compared only when the list has an entry for this curve; without one the curve
    // stays a candidate for any column or stream.
    if (ComPtr<ISimNode> owner = nodes.owners ? tree.NodeItem(nodes.owners.Get(), index) : nullptr) {
        const int wanted = ref.icStreamNo >= 1 ? ref.icStreamNo : ref.colNo;
        if (tree.NodeInteger(owner.Get()) != wanted) return 0;
    }
    ComPtr<ISimNode> curve = tree.NodeItem(nodes.curves.Get(), index);
    if (!curve) return 0;
    int score = 0;
    if (ComPtr<ISimNode> total = Entry(tree, curve.Get(), "TOTAL HMX", 1)) {
        const std::int32_t category = UnitCategoryOf(total.Get());
        // Total enthalpy is usable as a flow or per mass. Any other category rejects the curve at
        // once, even if it also has separate liquid and vapour columns.
        if (category != kEnthalpyFlowCategory && category != kMassEnthalpyCategory) return 0;
        score += 1;
    } else if (Entry(tree, curve.Get(), "LIQUID HMX", 1) && Entry(tree, curve.Get(), "VAPOR HMX", 1)) {
        // Both phase columns are needed here, and the pair counts one more than a total column.
        // With mass flow and all seven transport properties such a curve reaches 2 + 1 + 7 = 10,
        // against 9 for one with a total.
        score += 2;
    } else {
        return 0;
    }
    // Mass flow is mandatory because the enthalpy read later divides by it and fails without it.
    if (!Entry(tree, curve.Get(), "TOTAL MASSFLMX", 1)) return 0;
    score += 1;
    for (const char* property : kTransportProperties)
        if (Entry(tree, curve.Get(), property, 1)) ++score;
    return score;
}

// A curve whose size cannot be read counts as having no points.
int PointCount(const SimTree& tree, ISimNode* curve)
{
    ComPtr<ISimNodeList> points = tree.Children(curve);
    int n = 0;
    if (!points || FAILED(points->ListDimensionSize(1, &n))) return 0;
    return n;
}

// Returns exactly n values. A gap stays kMissing and reading goes on past it, so the columns of
// one curve stay aligned point by point; ReadUntilMissing stops at the gap instead.
std::vector<double> Column(const SimTree& tree, ISimNode* curve, const char* property, int n)
{
    std::vector<double> values(static_cast<std::size_t>(n), kMissing);
    for (int pt = 1; pt <= n; ++pt)
        if (ComPtr<ISimNode> e = Entry(tree, curve, property, pt)) values[pt - 1] = tree.NodeNumber(e.Get());
    return values;
}

// The chosen curve of the enthalpy and property reads, by number from 1.
ComPtr<ISimNode> ChosenCurve(const SimTree& tree, const SimCurveRef& ref, int curveNo)
{
    CurveNodes nodes;
    if (!FindCurveNodes(tree, ref, nodes) || curveNo < 1) return {};
    // Curve numbers start at 1 and list positions at 0, so curve 3 is entry 2. Owner and score are
    // not checked again; the caller is expected to pass a number that GetHCurve chose.
    if (ListedAsUnusable(tree, nodes, curveNo - 1)) return {};
    return tree.NodeItem(nodes.curves.Get(), curveNo - 1);
}

// Reads a column up to its first missing point; the number of points read.
int ReadUntilMissing(const SimTree& tree, ISimNode* curve, const char* property, std::vector<double>& values,
                     std::vector<std::int32_t>* categories)
{
    int read = 0;
    // The count advances only after a point has been stored, so a gap at point 4 returns 3. Values
    // and categories from the gap onward keep what the caller put there, and categories must be at
    // least as long as values.
    for (int pt = 1; pt <= static_cast<int>(values.size()); ++pt, ++read) {
        ComPtr<ISimNode> e = Entry(tree, curve, property, pt);
        if (!e) break;
        values[pt - 1] = tree.NodeNumber(e.Get());
        if (categories) (*categories)[pt - 1] = UnitCategoryOf(e.Get());
    }
    return read;
}

// A requested name matches when it contains both fragments, in any order and position.
struct PropertyName {
    std::string_view first, second;
    const char* curveName;
};

constexpr PropertyName kPropertyNames[] = {
    {"LIQ", "DENSITY", "LIQUID RHOMX"}, {"VAP", "DENSITY", "VAPOR RHOMX"}, {"LIQ", "VISC", "LIQUID MUMX"},
    {"VAP", "VISC", "VAPOR MUMX"},      {"LIQ", "COND", "LIQUID KMX"},     {"VAP", "COND", "VAPOR KMX"},
    {"SURF", "TEN", "LIQUID SIGMAMX"},  {"LIQ", "ENTH", "LIQUID HMX"},     {"VAP", "ENTH", "VAPOR HMX"},
};

// The match is case-sensitive and the first hit wins: "LIQUID DENSITY" contains LIQ and DENSITY
// and becomes LIQUID RHOMX. A name that matches no pair passes through unchanged, so a caller can
// also ask for a curve column by its own name.
std::string CurvePropertyName(const std::string& requested)
{
    for (const PropertyName& n : kPropertyNames)
        if (requested.find(n.first) != std::string::npos && requested.find(n.second) != std::string::npos)
            return n.curveName;
    return requested;
}

}  // namespace

// Scores every curve of the chosen kind, then reads the columns of the best one. The curve number
// it reports counts from 1 and is what the enthalpy and property reads take.
HRESULT GetHCurve(CQueryVireo& session, const SimCurveRef& ref, SimCurvePoints& points)
{
    if (HRESULT hr = CalculationPrologue(session); hr != S_OK) return hr;
    CPropertyComputation bridge(session);
    const SimTree& tree = session.connection.tree;
    points = SimCurvePoints{};
    CurveNodes nodes;
    if (!FindCurveNodes(tree, ref, nodes)) return E_FAIL;
    int best = 0;
    for (int i = 0; i < nodes.count; ++i) {
        const int score = Score(tree, nodes, ref, i);
        // Strictly greater, so a score of 0 is never chosen and a tie goes to the earlier curve:
        // scores 0, 5, 5 give curve 2.
        if (score > best) {
            best = score;
            points.curveNo = i + 1;
        }
    }
    if (points.curveNo < 1) return E_FAIL;
    ComPtr<ISimNode> curve = tree.NodeItem(nodes.curves.Get(), points.curveNo - 1);
    const int n = PointCount(tree, curve.Get());
    points.temperature = Column(tree, curve.Get(), "TEMP", n);
    points.pressure = Column(tree, curve.Get(), "PRES", n);
    points.vapourFraction = Column(tree, curve.Get(), "VFRAC", n);
    points.massFlow = Column(tree, curve.Get(), "TOTAL MASSFLMX", n);
    return S_OK;
}

// Total enthalpy is given per mass, while the liquid and vapour columns are passed on as read.
// Success does not promise that any of the three is filled.
HRESULT GetHCurveEnthalpy(CQueryVireo& session, const SimCurveRef& ref, int curveNo, SimCurveEnthalpy& enthalpy)
{
    if (!session.connection.simhost) return ConnectionUnavailable();
    CPropertyComputation bridge(session);
    const SimTree& tree = session.connection.tree;
    enthalpy = SimCurveEnthalpy{};
    ComPtr<ISimNode> curve = ChosenCurve(tree, ref, curveNo);
    if (!curve) return E_FAIL;
    const int n = PointCount(tree, curve.Get());
    enthalpy.points = n;
    std::vector<double> massFlow(static_cast<std::size_t>(n), kMissing);
    // Every point needs a mass flow entry before the total column is read, because the conversion
    // below divides point by point.
    if (ReadUntilMissing(tree, curve.Get(), "TOTAL MASSFLMX", massFlow, nullptr) < n) return E_FAIL;

    std::vector<double> total(static_cast<std::size_t>(n), kMissing);
    std::vector<std::int32_t> categories(static_cast<std::size_t>(n), kNoUnitCategory);
    const int totalRead = ReadUntilMissing(tree, curve.Get(), "TOTAL HMX", total, &categories);
    for (int i = 0; i < totalRead; ++i) {
        // Mass flow cannot turn a molar value into one per mass, so the whole read fails.
        if (categories[i] == kMolarEnthalpyCategory) return E_FAIL;
        // An enthalpy flow of 500 at a mass flow of 2 becomes 250. Zero flow gives kMissing
        // instead of a division by zero; other categories stay as read.
        if (categories[i] == kEnthalpyFlowCategory) total[i] = massFlow[i] != 0.0 ? total[i] / massFlow[i] : kMissing;
    }
    // A total column with a gap is dropped whole, whereas a phase column is kept from one point
    // upward, with kMissing from its gap on.
    if (totalRead == n) enthalpy.total = std::move(total);
    for (auto [property, column] :
         {std::pair{"LIQUID HMX", &enthalpy.liquid}, std::pair{"VAPOR HMX", &enthalpy.vapour}}) {
        std::vector<double> values(static_cast<std::size_t>(n), kMissing);
        if (ReadUntilMissing(tree, curve.Get(), property, values, nullptr) > 0) *column = std::move(values);
    }
    return S_OK;
}

// Gives the full column or none: values is cleared once the connection is known to exist, and
// filled only at the end, so a later failure leaves it empty.
HRESULT GetHCurveProperty(CQueryVireo& session, const SimCurveRef& ref, int curveNo, const std::string& propName,
                          std::vector<double>& values)
{
    if (!session.connection.simhost) return ConnectionUnavailable();
    CPropertyComputation bridge(session);
    const SimTree& tree = session.connection.tree;
    values.clear();
    ComPtr<ISimNode> curve = ChosenCurve(tree, ref, curveNo);
    if (!curve) return E_FAIL;
    const int n = PointCount(tree, curve.Get());
    const std::string property = CurvePropertyName(propName);
    std::vector<double> read(static_cast<std::size_t>(n), kMissing);
    std::vector<std::int32_t> categories(static_cast<std::size_t>(n), kNoUnitCategory);
    if (ReadUntilMissing(tree, curve.Get(), property.c_str(), read, &categories) < n) return E_FAIL;
    ComPtr<ISimNode> firstFlow = Entry(tree, curve.Get(), "TOTAL MASSFLMX", 1);
    // The flow at point 1 serves as divisor for all points, unlike the point-by-point division in
    // GetHCurveEnthalpy. Its absence matters only if some point holds an enthalpy flow: with a
    // flow of 3, a value of 900 becomes 300.
    const double divisor = firstFlow ? tree.NodeNumber(firstFlow.Get()) : kMissing;
    for (int i = 0; i < n; ++i) {
        if (categories[i] != kEnthalpyFlowCategory) continue;
        // An enthalpy flow cannot become a specific value without the curve's mass flow.
        if (IsMissing(divisor) || divisor == 0.0) return E_FAIL;
        read[i] /= divisor;
    }
    values = std::move(read);
    return S_OK;
}

}  // namespace qv
