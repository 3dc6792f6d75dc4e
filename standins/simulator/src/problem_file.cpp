// The case's component list in a small text form, one component a line in
// case order with the component-data row it stands for:
//   % qvpdf 1
//   component WATER H2O
//   component METHANOL MEOH
#include "problem_file.h"

#include <fstream>

namespace qv::sim {

bool WriteProblemDefinitionFile(const CaseDocument& document, const std::string& path, std::string& error)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    out << "% qvpdf 1\n";
    const NodeId input = document.FindPath(CaseDocument::Root(), "Data\\Components\\Specifications\\Input");
    const NodeId types = input == kNoNode ? kNoNode : document.FindChild(input, "TYPE");
    const NodeId dbNames = input == kNoNode ? kNoNode : document.FindChild(input, "DBNAME");
    const std::size_t count = types == kNoNode ? 0 : document.ChildCount(types);
    for (std::size_t i = 0; i < count; ++i) {
        const std::string id = document.Name(document.ChildAt(types, i));
        const NodeId dbName = dbNames == kNoNode ? kNoNode : document.FindChild(dbNames, id);
        const Value row = dbName == kNoNode ? Value{} : document.NodeValue(dbName);
        out << "component " << id << ' ' << (row.kind == ValueKind::Text ? std::string(row.text) : id) << '\n';
    }
    out.close();
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace qv::sim
