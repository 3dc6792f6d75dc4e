/*
 * Computes a problem's targets in dependency order: the cascade comes first, the utility placement
 * reads it, and the unit count reads both.
 */
#include "qv/pinch/targets.h"

namespace qv::pinch {

Targets Solve(const Problem& problem, const Settings& settings)
{
    Targets targets;
    targets.settings = settings;
    targets.cascade = Cascade(ShiftSegments(problem, settings), settings.dtmin / 2.0);
    // Placement returns exactly 0.0 for an excess within its tolerance, so the test below can
    // compare without one.
    targets.utilities = PlaceUtilities(problem.utilities, settings, targets.cascade);
    // The balanced curves need utilities that take on both targets whole.
    if (targets.utilities.hotUnplaced == 0.0 && targets.utilities.coldUnplaced == 0.0)
        targets.area = AreaFromComposites(BalancedComposite(problem, settings, Side::Hot, targets.utilities),
                                          BalancedComposite(problem, settings, Side::Cold, targets.utilities));
    targets.units = MinimumUnits(problem, settings, targets.cascade, targets.utilities);
    return targets;
}

}  // namespace qv::pinch
