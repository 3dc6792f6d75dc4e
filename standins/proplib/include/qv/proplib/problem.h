// A problem definition turned into engine objects: the components, one model
// per option set, the named option lists and the case's streams.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "qv/problem_file/problem_definition.h"
#include "qv/proplib/flash.h"

namespace qv::proplib {

// Component data from a problem-file record: the constants by databank column
// name, the ideal-gas heat capacity (ChemSep form, else the Poling polynomial)
// and the temperature correlations.
Component ComponentFromRecord(const pdf::ComponentRecord& record);

// Property method of an option set's method name (PR, SRK, IDEAL).
Method MethodFromName(const std::string& name);

class Problem {
public:
    explicit Problem(const pdf::ProblemDefinition& definition);

    const std::vector<Component>& Components() const { return components_; }
    std::size_t Size() const { return components_.size(); }

    // 1-based index of a named entry, 0 when it is not defined. Names compare
    // ignoring case and trailing blanks.
    int OptionSetIndex(const std::string& name) const;
    int HenrySetIndex(const std::string& name) const;
    int ChemistryIndex(const std::string& name) const;
    int FreeWaterIndex(const std::string& name) const;
    // The option set used when none is named.
    int GlobalOptionSet() const { return global_; }

    // The fluid under option set `index` (the global one when out of range).
    Fluid FluidOf(int index) const;
    Method MethodOf(int index) const;

    const pdf::StreamRecord* Stream(const std::string& id) const;

private:
    struct OptionSet {
        std::string name;
        Method method;
        std::unique_ptr<ThermoModel> model;
    };
    const OptionSet& OptionSetAt(int index) const;

    std::vector<Component> components_;
    std::vector<IdealGasTable> idealGas_;
    std::vector<OptionSet> optionSets_;
    std::vector<std::string> henrySets_, chemistries_, freeWaterSets_;
    std::vector<pdf::StreamRecord> streams_;
    int global_ = 1;
};

}  // namespace qv::proplib
