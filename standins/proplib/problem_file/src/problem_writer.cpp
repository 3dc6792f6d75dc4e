// Writes the problem definition file.
#include <fstream>
#include <sstream>

#include "qv/problem_file/problem_definition.h"
#include "text_fields.h"

namespace qv::pdf {

// A linear search in which the first match wins; SetConstant keeps names unique by overwriting in
// place.
double ComponentRecord::Constant(const std::string& name, double fallback) const
{
    for (const auto& [key, value] : constants)
        if (key == name) return value;
    return fallback;
}

void ComponentRecord::SetConstant(const std::string& name, double value)
{
    for (auto& [key, v] : constants)
        if (key == name) {
            v = value;
            return;
        }
    constants.emplace_back(name, value);
}

namespace {

// Writes the block that Reader::ComponentLine parses. Field order and count must change in both
// places together: a "corr" line has eleven fields, and a "const" line three.
void WriteComponent(std::ostream& out, const ComponentRecord& c)
{
    out << "component " << QuoteField(c.id) << ' ' << QuoteField(c.databankId) << '\n';
    for (const auto& [name, value] : c.constants)
        out << "const " << QuoteField(name) << ' ' << NumberField(value) << '\n';
    for (const CorrelationRecord& k : c.correlations) {
        out << "corr " << QuoteField(k.property) << ' ' << k.eqno;
        for (const double v : {k.a, k.b, k.c, k.d, k.e, k.tMin, k.tMax, k.tc}) out << ' ' << NumberField(v);
        out << '\n';
    }
    out << "end\n";
}

void WriteNames(std::ostream& out, const char* keyword, const std::vector<std::string>& names)
{
    for (const std::string& n : names) out << keyword << ' ' << QuoteField(n) << '\n';
}

}  // namespace

// Components are written before the kij and stream lines because the reader resolves ids against
// the components it has already seen.
bool WriteProblemDefinition(const ProblemDefinition& problem, const std::string& path, std::string& error)
{
    if (problem.components.empty()) {
        error = "the case has no components";
        return false;
    }
    // The text is built in memory first, so a stream with a wrong flow count returns before the
    // file at path is opened and truncated.
    std::ostringstream out;
    out << "% qvpdf " << kProblemFileVersion << '\n';
    // Without this line the reader leaves the global option set empty.
    if (!problem.globalOptionSet.empty()) out << "global-option-set " << QuoteField(problem.globalOptionSet) << '\n';
    for (const ComponentRecord& c : problem.components) WriteComponent(out, c);
    for (const OptionSetRecord& o : problem.optionSets)
        out << "option-set " << QuoteField(o.name) << ' ' << QuoteField(o.method) << '\n';
    WriteNames(out, "henry-set", problem.henrySets);
    WriteNames(out, "chemistry", problem.chemistries);
    WriteNames(out, "free-water", problem.freeWaterSets);
    for (const KijRecord& k : problem.kij)
        out << "kij " << QuoteField(k.first) << ' ' << QuoteField(k.second) << ' ' << NumberField(k.value) << '\n';
    for (const StreamRecord& s : problem.streams) {
        if (s.moleFlows.size() != problem.components.size()) {
            error = "stream " + s.id + " has " + std::to_string(s.moleFlows.size()) + " flows for " +
                    std::to_string(problem.components.size()) + " components";
            return false;
        }
        out << "stream " << QuoteField(s.id) << ' ' << NumberField(s.t) << ' ' << NumberField(s.p) << '\n';
        // Zero flows are omitted because the reader starts from zeros: flows of 0.5, 0 and 0.2
        // give two lines, for the first and third components.
        for (std::size_t i = 0; i < s.moleFlows.size(); ++i)
            if (s.moleFlows[i] != 0.0)
                out << "flow " << QuoteField(problem.components[i].id) << ' ' << NumberField(s.moleFlows[i]) << '\n';
        out << "end\n";
    }
    // Binary mode keeps "\n" line ends on every platform.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << out.str();
    // A failed open or write leaves the stream in a failed state, so this one test covers opening,
    // writing and flushing. After a failed write the previous contents are already gone.
    if (!file.flush()) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace qv::pdf
