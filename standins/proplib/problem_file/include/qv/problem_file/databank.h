// The component databank shipped in the data folder: components.csv (constants
// and ideal-gas heat capacity), correlations.csv (temperature correlations),
// kij_pr.csv (Peng-Robinson binary interaction parameters).
#pragma once

#include <string>
#include <vector>

#include "qv/problem_file/problem_definition.h"

namespace qv::pdf {

class Databank {
public:
    // Loads the three files from `folder`; false with a message in `error`.
    bool Load(const std::string& folder, std::string& error);

    // The record of the row whose id or name equals `name` ignoring case (its
    // `id` left empty for the caller to set); null when there is none.
    const ComponentRecord* Find(const std::string& name) const;
    // The kij of two databank ids (either order); 0 when the pair has none.
    double Kij(const std::string& first, const std::string& second) const;

private:
    struct Pair {
        std::string first, second;
        double value;
    };
    std::vector<ComponentRecord> rows_;
    std::vector<std::string> names_;
    std::vector<Pair> pairs_;
};

}  // namespace qv::pdf
