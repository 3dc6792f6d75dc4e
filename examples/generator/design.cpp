/*
 * Gives the example cases their phase checks, stage temperature profiles, component splits and
 * heat differences. The checks throw, which stops a case before its text is returned; profiles and
 * splits come back already rounded as the case writes them.
 */
#include "design.h"

#include <stdexcept>

namespace qv::examples {

void RequireLiquid(const Stream& stream)
{
    if (stream.vapourFraction > 0.0) throw std::runtime_error(stream.id + " is meant to be liquid");
}

void RequireVapour(const Stream& stream)
{
    if (stream.vapourFraction < 1.0) throw std::runtime_error(stream.id + " is meant to be vapour");
}

std::vector<double> StageTemperatures(int stages, const std::vector<std::pair<int, double>>& anchors)
{
    if (anchors.empty() || anchors.front().first != 1 || anchors.back().first != stages)
        throw std::runtime_error("stage temperatures need the first and last stage");
    std::vector<double> t(stages);
    for (std::size_t a = 0; a + 1 < anchors.size(); ++a) {
        const auto [s0, t0] = anchors[a];
        const auto [s1, t1] = anchors[a + 1];
        // Anchors must rise in stage, as a repeated one gives 0/0. From 400 K at stage 1 to 380 K
        // at stage 5, stage 2 gets 395 K.
        for (int s = s0; s <= s1; ++s) t[s - 1] = Round(t0 + (t1 - t0) * (s - s0) / (s1 - s0), kTemperature);
    }
    return t;
}

std::vector<double> Split(const std::vector<double>& flows, const std::vector<double>& fractions)
{
    std::vector<double> out(flows);
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = Round(out[i] * fractions[i], kFlow);
    return out;
}

double HeatGiven(const Stream& from, const Stream& to) { return from.EnthalpyFlow() - to.EnthalpyFlow(); }

}  // namespace qv::examples
