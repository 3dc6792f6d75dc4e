/*
 * Merges databank data with a case's own values into one problem definition. Components are
 * resolved first, because the interaction parameters are looked up by the databank ids of the
 * resolved records but stored under the case's ids. Where both sources give a value, the case
 * wins. Option sets without a method get one from a name table, and the remaining lists and
 * streams are copied as they are.
 */
#include "qv/problem_file/problem_builder.h"

#include <cctype>

#include "text_fields.h"

namespace qv::pdf {
namespace {

// Option-set names and the method each is computed with. Equation-of-state
// sets map to their equation; activity-coefficient and other sets, for which
// the engine has no model, to the ideal method (Raoult's law).
struct OptionSetMethod {
    const char* name;
    const char* method;
};
constexpr OptionSetMethod kOptionSetMethods[] = {
    {"PR", "PR"},         {"PENG-ROB", "PR"},  {"PR-BM", "PR"},     {"PRMHV2", "PR"},
    {"PRWS", "PR"},       {"SRK", "SRK"},      {"RK-SOAVE", "SRK"}, {"RKS-BM", "SRK"},
    {"SRK-KD", "SRK"},    {"SRKKD", "SRK"},    {"IDEAL", "IDEAL"},  {"NRTL", "IDEAL"},
    {"UNIQUAC", "IDEAL"}, {"WILSON", "IDEAL"}, {"UNIFAC", "IDEAL"}, {"VANLAAR", "IDEAL"},
};

}  // namespace

std::string MethodForOptionSet(const std::string& name)
{
    for (const OptionSetMethod& m : kOptionSetMethods)
        if (EqualsIgnoringCase(name, m.name)) return m.method;
    return "PR";
}

bool BuildProblemDefinition(const Databank& databank, const CaseDescription& d, ProblemDefinition& out,
                            std::string& error)
{
    out = {};
    out.globalOptionSet = d.globalOptionSet;
    for (const CaseComponent& c : d.components) {
        const std::string name = c.databankName.empty() ? c.id : c.databankName;
        const ComponentRecord* row = databank.Find(name);
        if (!row) {
            // Components resolved before this one stay in the output, so its contents are not
            // usable after a false return.
            error = "no component data for " + c.id + (name != c.id ? " (" + name + ")" : "");
            return false;
        }
        // The databank's record is shared and const, so the id and overrides go into a copy; two
        // case components may stand for the same row.
        ComponentRecord record = *row;
        record.id = c.id;
        for (const auto& [constant, value] : c.overrides) record.SetConstant(constant, value);
        out.components.push_back(std::move(record));
    }
    for (const CaseOptionSet& s : d.optionSets)
        out.optionSets.push_back({s.name, s.method.empty() ? MethodForOptionSet(s.name) : s.method});
    out.henrySets = d.henrySets;
    out.chemistries = d.chemistries;
    out.freeWaterSets = d.freeWaterSets;
    const std::vector<ComponentRecord>& comps = out.components;
    for (std::size_t i = 0; i < comps.size(); ++i)
        for (std::size_t j = i + 1; j < comps.size(); ++j) {
            // The last case entry for the pair wins, in either order of ids. A case value of 0
            // cancels the databank's: 0.12 overridden by 0 leaves no record.
            double value = databank.Kij(comps[i].databankId, comps[j].databankId);
            for (const KijRecord& k : d.kij)
                if ((k.first == comps[i].id && k.second == comps[j].id) ||
                    (k.first == comps[j].id && k.second == comps[i].id))
                    value = k.value;
            if (value != 0.0) out.kij.push_back({comps[i].id, comps[j].id, value});
        }
    out.streams = d.streams;
    return true;
}

}  // namespace qv::pdf
