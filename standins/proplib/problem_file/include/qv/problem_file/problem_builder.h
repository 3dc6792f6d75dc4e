// Builds a problem definition from a neutral description of a case: its
// components (resolved from the databank, with per-case overrides), option
// sets, interaction parameters and streams. The simulator stand-in fills the
// description from its case document.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "qv/problem_file/databank.h"
#include "qv/problem_file/problem_definition.h"

namespace qv::pdf {

struct CaseComponent {
    std::string id;                                         // the case's id
    std::string databankName;                               // databank id or name; empty: the case id itself
    std::vector<std::pair<std::string, double>> overrides;  // constant name, value
};

struct CaseOptionSet {
    std::string name;
    std::string method;  // PR, SRK or IDEAL; empty: by the option set's name (MethodForOptionSet)
};

struct CaseDescription {
    std::vector<CaseComponent> components;
    std::string globalOptionSet;
    std::vector<CaseOptionSet> optionSets;
    std::vector<std::string> henrySets, chemistries, freeWaterSets;
    std::vector<KijRecord> kij;         // the case's own values, by case ids
    std::vector<StreamRecord> streams;  // flows in the order of `components`
};

// The property method an option-set name stands for (PR, SRK or IDEAL); see the
// table in problem_builder.cpp. Unknown names give PR.
std::string MethodForOptionSet(const std::string& name);

// False with a message naming the component whose data cannot be found.
bool BuildProblemDefinition(const Databank& databank, const CaseDescription& description, ProblemDefinition& out,
                            std::string& error);

}  // namespace qv::pdf
