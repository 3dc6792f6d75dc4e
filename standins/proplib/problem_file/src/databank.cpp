// Loads the component databank from its three CSV files.
#include "qv/problem_file/databank.h"

#include <fstream>

#include "text_fields.h"

namespace qv::pdf {
namespace {

// Column name without its unit: "Tc [K]" -> "Tc".
std::string BareName(const std::string& column)
{
    // Without a bracket, find gives npos and substr returns the whole header.
    const std::size_t bracket = column.find(" [");
    return column.substr(0, bracket);
}

// Keeps file order, so rows[0] is the header. A file with no usable line counts as a failure,
// which lets Load index element 0 of its tables without a check.
bool ReadCsv(const std::string& path, std::vector<std::vector<std::string>>& rows, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    std::string line;
    // In binary mode a blank line of a CRLF file arrives as a lone "\r", so that is skipped like
    // an empty one.
    while (std::getline(in, line))
        if (!line.empty() && line != "\r") rows.push_back(SplitCsv(line));
    if (rows.empty()) {
        error = path + " is empty";
        return false;
    }
    return true;
}

int Column(const std::vector<std::string>& header, const std::string& name)
{
    for (std::size_t i = 0; i < header.size(); ++i)
        if (BareName(header[i]) == name) return static_cast<int>(i);
    return -1;
}

}  // namespace

// The failure returns all come before the first record is stored, so a failed load leaves the
// databank empty even if an earlier one succeeded. Components have to be read before correlations,
// which are attached to records already in rows_.
bool Databank::Load(const std::string& folder, std::string& error)
{
    rows_.clear();
    names_.clear();
    pairs_.clear();
    std::vector<std::vector<std::string>> components, correlations, kij;
    if (!ReadCsv(folder + "/components.csv", components, error) ||
        !ReadCsv(folder + "/correlations.csv", correlations, error) || !ReadCsv(folder + "/kij_pr.csv", kij, error))
        return false;
    const std::vector<std::string>& header = components[0];
    const int idColumn = Column(header, "id"), nameColumn = Column(header, "name");
    if (idColumn < 0 || nameColumn < 0) {
        error = "components.csv has no id or name column";
        return false;
    }
    for (std::size_t r = 1; r < components.size(); ++r) {
        const std::vector<std::string>& row = components[r];
        // Cells are matched to headers by position, so a row with another field count is skipped
        // without an error.
        if (row.size() != header.size()) continue;
        ComponentRecord c;
        c.databankId = row[idColumn];
        for (std::size_t k = 0; k < row.size(); ++k) {
            double value;
            const std::string name = BareName(header[k]);
            bool seen = false;
            // Two headers can shorten to one name, such as "Tc [K]" and "Tc [C]"; the first cell
            // that parses wins. A cell that does not parse adds no constant, so Constant() later
            // returns its fallback.
            for (const auto& kv : c.constants) seen = seen || kv.first == name;
            if (!seen && ParseNumber(row[k], value)) c.constants.emplace_back(name, value);
        }
        // rows_ and names_ grow together; Find uses one index for both.
        rows_.push_back(std::move(c));
        names_.push_back(row[nameColumn]);
    }
    const std::vector<std::string>& ch = correlations[0];
    const int cid = Column(ch, "id"), cprop = Column(ch, "property"), ceq = Column(ch, "eqno");
    const int cA = Column(ch, "A"), cMin = Column(ch, "Tmin"), cMax = Column(ch, "Tmax");
    const int cTc = Column(ch, "Tc_used_by_eq106_116");
    for (std::size_t r = 1; r < correlations.size(); ++r) {
        const std::vector<std::string>& row = correlations[r];
        if (row.size() != ch.size() || cid < 0 || cA < 0) continue;
        CorrelationRecord k{row[cprop]};
        if (!ParseEquationNumber(row[ceq], k.eqno)) k.eqno = 0;  // none
        double* coefficients[] = {&k.a, &k.b, &k.c, &k.d, &k.e};
        // Only A is looked up by name, so B to E must be the four columns right after it.
        for (int i = 0; i < 5; ++i) ParseNumber(row[cA + i], *coefficients[i]);
        ParseNumber(row[cMin], k.tMin);
        ParseNumber(row[cMax], k.tMax);
        if (cTc >= 0) ParseNumber(row[cTc], k.tc);
        for (ComponentRecord& c : rows_)
            if (c.databankId == row[cid]) c.correlations.push_back(k);
    }
    const std::vector<std::string>& kh = kij[0];
    const int k1 = Column(kh, "id1"), k2 = Column(kh, "id2"), kv = Column(kh, "kij_PR");
    for (std::size_t r = 1; r < kij.size(); ++r) {
        double value;
        if (k1 >= 0 && kv >= 0 && kij[r].size() == kh.size() && ParseNumber(kij[r][kv], value))
            pairs_.push_back({kij[r][k1], kij[r][k2], value});
    }
    return true;
}

const ComponentRecord* Databank::Find(const std::string& name) const
{
    // The first matching row wins, so an earlier row matching by name beats a later one matching
    // by id. The pointer refers into rows_ and does not survive another Load.
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (EqualsIgnoringCase(rows_[i].databankId, name) || EqualsIgnoringCase(names_[i], name)) return &rows_[i];
    return nullptr;
}

double Databank::Kij(const std::string& first, const std::string& second) const
{
    // Ids are compared exactly, unlike in Find, so pass databankId as stored in the record.
    for (const Pair& p : pairs_)
        if ((p.first == first && p.second == second) || (p.first == second && p.second == first)) return p.value;
    return 0.0;
}

}  // namespace qv::pdf
