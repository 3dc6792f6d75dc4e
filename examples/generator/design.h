// Small pieces of process design the example cases share.
#pragma once

#include <string>
#include <vector>

#include "case_writer.h"

namespace qv::examples {

// Fails the generation when a stream meant to be liquid (or vapour) is not.
void RequireLiquid(const Stream& stream);
void RequireVapour(const Stream& stream);

// Temperatures of stages 1..n from anchors (stage, temperature), linear
// between them; the first and last stage must be anchors.
std::vector<double> StageTemperatures(int stages, const std::vector<std::pair<int, double>>& anchors);

// Component flows split by the fraction of each component that goes there.
std::vector<double> Split(const std::vector<double>& flows, const std::vector<double>& fractions);

// The heat given by `from` cooling to `to` (W, positive when it gives heat).
double HeatGiven(const Stream& from, const Stream& to);

}  // namespace qv::examples
