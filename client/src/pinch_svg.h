// The pictures of `qvarnex pinch`: the composite curves (hot and cold, the
// cold one moved right by the cold-utility target), the grand composite curve
// with the utilities placed on it, and the shifted composite curves, which
// touch at the pinch. Axes carry the problem's units; every pinch is marked.
#pragma once

#include <string>

#include "qv/pinch/targets.h"
#include "qv/pinch/units.h"

namespace qvclient {

struct PinchPictures {
    std::string composites, grandComposite, shiftedComposites;  // SVG documents
};

PinchPictures DrawPinch(const qv::pinch::Problem& problem, const qv::pinch::Targets& targets,
                        const qv::pinch::TableUnits& units, const std::string& title);

}  // namespace qvclient
