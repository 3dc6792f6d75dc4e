// The problem definition file of a case: the case's components, option sets,
// interaction parameters and streams, described neutrally and written by the
// property library's problem-file writer. Component constants come from the
// component databank (QVARNEX_DATA, else the data folder beside the installed
// stand-in: <module folder>/../data), overridden per case.
#include "problem_file.h"

#include <algorithm>

#include "qv/platform/ascii.h"
#include "qv/platform/system.h"
#include "qv/problem_file/problem_builder.h"

namespace qv::sim {
namespace {

constexpr const char* kComponentInput = "Data\\Components\\Specifications\\Input";
constexpr const char* kPropertyInput = "Data\\Properties\\Specifications\\Input";

// Where the component databank is.
std::string DatabankFolder()
{
    const std::string configured = sys::GetEnv("QVARNEX_DATA");
    if (!configured.empty()) return configured;
    const std::string module = sys::ModulePath(reinterpret_cast<const void*>(&DatabankFolder));
    const std::size_t cut = sys::LastSeparator(module);
    const std::string folder = cut == std::string::npos ? std::string(".") : module.substr(0, cut);
    return folder + sys::kPathSeparator + ".." + sys::kPathSeparator + "data";
}

class CaseReader {
public:
    explicit CaseReader(const CaseDocument& d) : d_(d) {}

    NodeId find(NodeId from, const std::string& path) const
    {
        return from == kNoNode ? kNoNode : d_.FindPath(from, path);
    }
    NodeId root() const { return CaseDocument::Root(); }

    std::string text(NodeId node) const
    {
        const Value v = node == kNoNode ? Value{} : d_.NodeValue(node);
        return v.kind == ValueKind::Text ? std::string(v.text) : std::string();
    }
    // A number (integer or real); false when the node holds none or the missing marker.
    bool number(NodeId node, double& out) const
    {
        const Value v = node == kNoNode ? Value{} : d_.NodeValue(node);
        if (v.kind == ValueKind::Real) out = v.real;
        else if (v.kind == ValueKind::Integer) out = v.integer;
        else return false;
        return out < 1e35;
    }
    std::vector<NodeId> children(NodeId node) const
    {
        std::vector<NodeId> out;
        for (std::size_t i = 0; node != kNoNode && i < d_.ChildCount(node); ++i) out.push_back(d_.ChildAt(node, i));
        return out;
    }
    std::string name(NodeId node) const { return d_.Name(node); }
    // The text values of a list node's children (option-set lists).
    std::vector<std::string> texts(NodeId node) const
    {
        std::vector<std::string> out;
        for (NodeId c : children(node))
            if (!text(c).empty()) out.push_back(text(c));
        return out;
    }
    const CaseDocument& document() const { return d_; }

private:
    const CaseDocument& d_;
};

// The composition bases of a stream, in the order a reader of the case tries them.
constexpr const char* kCompositionBases[] = {"MOLEFLOW\\MIXED", "MOLEFRAC\\MIXED", "MASSFLOW\\MIXED",
                                             "MASSFRAC\\MIXED", "VLSTD\\MIXED",    "VLSTDFR\\MIXED"};

// The component ids of the first material stream that reports a composition,
// in its order: the server takes the case's component list from there.
std::vector<std::string> StreamComponentOrder(const CaseReader& r)
{
    const CaseDocument& doc = r.document();
    for (NodeId s : r.children(r.find(r.root(), "Data\\Streams"))) {
        const Value type = doc.Attribute(s, 6);
        if (type.kind != ValueKind::Text || !EqualsNoCase(type.text, "MATERIAL")) continue;
        const NodeId main = r.find(s, "Output\\STR_MAIN");
        for (const char* basis : kCompositionBases) {
            const NodeId node = r.find(main, basis);
            if (node == kNoNode) continue;
            std::vector<std::string> ids;
            for (NodeId c : r.children(node)) ids.push_back(r.name(c));
            return ids;
        }
    }
    return {};
}

// The declared components, ordered as the server's component list (the first
// material stream's composition) and then the others in declaration order, so
// that flows handed over by position mean the same components on both sides.
std::vector<NodeId> DeclaredInServerOrder(const CaseReader& r, NodeId types)
{
    std::vector<NodeId> declared = r.children(types), ordered;
    for (const std::string& id : StreamComponentOrder(r)) {
        const auto at = std::find_if(declared.begin(), declared.end(), [&](NodeId t) { return r.name(t) == id; });
        if (at == declared.end()) continue;
        ordered.push_back(*at);
        declared.erase(at);
    }
    ordered.insert(ordered.end(), declared.begin(), declared.end());
    return ordered;
}

std::vector<pdf::CaseComponent> Components(const CaseReader& r)
{
    const NodeId input = r.find(r.root(), kComponentInput);
    const NodeId dbNames = r.find(input, "DBNAME"), constants = r.find(input, "CONST");
    std::vector<pdf::CaseComponent> out;
    for (NodeId type : DeclaredInServerOrder(r, r.find(input, "TYPE"))) {
        pdf::CaseComponent c{r.name(type), r.text(r.find(dbNames, r.name(type))), {}};
        for (NodeId k : r.children(r.find(constants, c.id))) {
            double value;
            if (r.number(k, value)) c.overrides.emplace_back(r.name(k), value);
        }
        out.push_back(std::move(c));
    }
    return out;
}

void OptionSets(const CaseReader& r, pdf::CaseDescription& d)
{
    const NodeId input = r.find(r.root(), kPropertyInput);
    d.globalOptionSet = r.text(r.find(input, "OPSETNAME"));
    const NodeId methods = r.find(input, "METHOD");
    std::vector<std::string> names = r.texts(r.find(input, "GOPSETNAME"));
    for (NodeId m : r.children(methods))  // a method line defines its option set too
        if (std::find(names.begin(), names.end(), r.name(m)) == names.end()) names.push_back(r.name(m));
    for (const std::string& n : names) d.optionSets.push_back({n, r.text(r.find(methods, n))});
    d.freeWaterSets = r.texts(r.find(input, "GFREE_WATER"));
    d.chemistries = r.texts(r.find(input, "GCHEMISTRY"));
    d.henrySets = r.texts(r.find(input, "GHEN"));
    const NodeId kij = r.find(input, "KIJ");
    const CaseDocument& doc = r.document();
    if (kij == kNoNode || !doc.IsTwoDimensional(kij)) return;
    for (std::size_t i = 0; i < doc.LabelCount(kij, 0); ++i)
        for (std::size_t j = 0; j < doc.LabelCount(kij, 1); ++j) {
            double value;
            if (r.number(doc.ItemAt(kij, i, j), value))
                d.kij.push_back({std::string(doc.Label(kij, 0, i)), std::string(doc.Label(kij, 1, j)), value});
        }
}

// The component flows of a stream from its first composition basis that holds
// them: mole flows, mole fractions with the total mole flow, mass flows, or
// mass fractions with the total mass flow (kmol/s).
bool StreamFlows(const CaseReader& r, NodeId main, const std::vector<pdf::CaseComponent>& comps,
                 const std::vector<double>& mw, std::vector<double>& flows)
{
    struct Basis {
        const char* node;
        const char* total;  // scale, or null
        bool mass;
    };
    constexpr Basis kBases[] = {{"MOLEFLOW\\MIXED", nullptr, false},
                                {"MOLEFRAC\\MIXED", "MOLEFLMX\\MIXED", false},
                                {"MASSFLOW\\MIXED", nullptr, true},
                                {"MASSFRAC\\MIXED", "MASSFLMX\\MIXED", true}};
    for (const Basis& b : kBases) {
        const NodeId basis = r.find(main, b.node);
        double scale = 1.0;
        if (basis == kNoNode || (b.total && !r.number(r.find(main, b.total), scale))) continue;
        flows.assign(comps.size(), 0.0);
        for (std::size_t i = 0; i < comps.size(); ++i) {
            double v = 0.0;
            if (!r.number(r.find(basis, comps[i].id), v)) continue;
            flows[i] = b.mass ? (mw[i] > 0.0 ? scale * v / mw[i] : 0.0) : scale * v;
        }
        return true;
    }
    return false;
}

// The material streams with temperature, pressure and composition below `level`
// (the case, or a hierarchy block's inside), with their dotted ids.
void Streams(const CaseReader& r, NodeId level, const std::string& prefix, const std::vector<double>& mw,
             pdf::CaseDescription& d)
{
    for (NodeId s : r.children(r.find(level, "Data\\Streams"))) {
        const NodeId main = r.find(s, "Output\\STR_MAIN");
        pdf::StreamRecord record{prefix + r.name(s), 0.0, 0.0, {}};
        if (!r.number(r.find(main, "TEMP\\MIXED"), record.t) || !r.number(r.find(main, "PRES\\MIXED"), record.p) ||
            !StreamFlows(r, main, d.components, mw, record.moleFlows))
            continue;
        d.streams.push_back(std::move(record));
    }
    for (NodeId block : r.children(r.find(level, "Data\\Blocks")))
        if (r.find(block, "Data\\Streams") != kNoNode) Streams(r, block, prefix + r.name(block) + ".", mw, d);
}

}  // namespace

bool WriteProblemDefinitionFile(const CaseDocument& document, const std::string& path, std::string& error)
{
    pdf::Databank databank;
    if (!databank.Load(DatabankFolder(), error)) return false;
    const CaseReader reader(document);
    pdf::CaseDescription description;
    description.components = Components(reader);
    OptionSets(reader, description);
    // Resolve the components first: the streams' mass bases need their weights.
    pdf::ProblemDefinition problem;
    if (!pdf::BuildProblemDefinition(databank, description, problem, error)) return false;
    std::vector<double> mw;
    for (const pdf::ComponentRecord& c : problem.components) mw.push_back(c.Constant("MW"));
    Streams(reader, reader.root(), "", mw, description);
    if (!pdf::BuildProblemDefinition(databank, description, problem, error)) return false;
    return pdf::WriteProblemDefinition(problem, path, error);
}

}  // namespace qv::sim
