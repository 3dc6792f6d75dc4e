// Composite curves: the segments of one side merged into one temperature-heat
// curve from its cold end (heat 0) up, in real or shifted temperatures, of the
// process alone or balanced with the utilities at their targets. Each piece
// keeps the sum of heat over film coefficient of what it holds, for the area
// target.
#pragma once

#include <utility>
#include <vector>

#include "qv/pinch/utility_placement.h"

namespace qv::pinch {

// One segment as a composite takes it; high >= low.
struct CompositeInput {
    double high = 0, low = 0;
    double heat = 0;
    double htc = 0;  // 0: not known
};

struct CompositePiece {
    double qLow = 0, qHigh = 0;  // cumulative heat at its ends
    double tLow = 0, tHigh = 0;
    // Sum of heat / film coefficient of the segments in it; not a number when
    // one of them has no film coefficient.
    double resistance = 0;
};

struct CompositeCurve {
    std::vector<CompositePiece> pieces;  // from the cold end up

    double total() const { return pieces.empty() ? 0.0 : pieces.back().qHigh; }
    // The corner points (heat + offset, temperature) from the cold end up.
    std::vector<std::pair<double, double>> Points(double offset = 0.0) const;
};

CompositeCurve BuildComposite(std::vector<CompositeInput> inputs);

enum class Temperatures { Real, Shifted };

// The composite of the process streams of one side.
CompositeCurve ProcessComposite(const Problem& problem, const Settings& settings, Side side, Temperatures kind);
// The process composite of one side with that side's utilities at their loads
// added, in real temperatures.
CompositeCurve BalancedComposite(const Problem& problem, const Settings& settings, Side side,
                                 const UtilityPlacement& placement);

}  // namespace qv::pinch
