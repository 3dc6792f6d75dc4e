// Small fluids for the engine tests: components given by their constants.
#pragma once

#include <vector>

#include "qv/proplib/component.h"

namespace qv::proplib::testing {

inline Component Constants(const char* id, double tc, double pc, double omega, double mw = 16.0)
{
    Component c;
    c.id = id;
    c.tc = tc;
    c.pc = pc;
    c.omega = omega;
    c.mw = mw;
    c.vc = 0.1;
    return c;
}

// Methane to n-pentane with the constants of the published mixture check.
inline std::vector<Component> M5()
{
    return {Constants("CH4", 190.564, 4599200, 0.01142, 16.043), Constants("C2H6", 305.322, 4872200, 0.099, 30.07),
            Constants("C3H8", 369.89, 4251200, 0.1521, 44.097),
            Constants("NC4", 425.125, 3796000, 0.200810094644, 58.123), Constants("NC5", 469.7, 3370000, 0.251, 72.15)};
}
inline const std::vector<double> kM5Feed{0.4, 0.2, 0.2, 0.1, 0.1};

}  // namespace qv::proplib::testing
