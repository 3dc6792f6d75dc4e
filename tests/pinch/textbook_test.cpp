// Published problems from the standard texts: their stream tables, and the
// minimum utilities and pinch temperatures the texts give for them.
#include <gtest/gtest.h>

#include "problem_fixtures.h"
#include "qv/pinch/targets.h"

namespace qv::pinch::test {
namespace {

struct PublishedCase {
    const char* source;
    const char* streams;
    double dtmin;
    double hotUtility, coldUtility;
    double pinchHot, pinchCold;
};

const PublishedCase kPublished[] = {
    {// B. Linnhoff et al., A User Guide on Process Integration for the
     // Efficient Use of Energy, IChemE 1982; also I. C. Kemp, Pinch Analysis
     // and Process Integration, 2nd ed., Butterworth-Heinemann 2007, chapter 2
     // (the two-hot, two-cold stream example): 20 kW hot, 60 kW cold utility,
     // pinch at 90 °C hot / 80 °C cold for a minimum approach of 10 K.
     "Linnhoff et al. 1982 / Kemp 2007",
     "zone,name,t_supply,t_target,heat_flow,dt_cont,htc\n"
     ",,°C,°C,kW,K,\n"
     ",1 cold,20,135,230,,\n"
     ",2 hot,170,60,330,,\n"
     ",3 cold,80,140,240,,\n"
     ",4 hot,150,30,180,,\n",
     10.0, 20.0, 60.0, 90.0, 80.0},
    {// R. Smith, Chemical Process Design and Integration, Wiley 2005,
     // chapter 16 (energy targets: the problem table of the two-reactor
     // example, heat capacity flows 0.2, 0.15, 0.3 and 0.25 MW/K): 7.5 MW hot,
     // 10.0 MW cold utility, pinch at 150 °C hot / 140 °C cold.
     "Smith 2005",
     "name,t_supply,t_target,heat_flow\n"
     ",C,C,MW\n"
     "Reactor 1 feed,20,180,32.0\n"
     "Reactor 1 product,250,40,31.5\n"
     "Reactor 2 feed,140,230,27.0\n"
     "Reactor 2 product,200,80,30.0\n",
     10.0, 7.5, 10.0, 150.0, 140.0},
    {// R. K. Sinnott, Coulson & Richardson's Chemical Engineering vol. 6,
     // 4th ed., Elsevier 2005, section 3.17 (pinch technology; also G. Towler
     // and R. Sinnott, Chemical Engineering Design, 2008, section 3.5): heat
     // capacity flows 3.0, 1.0, 2.0 and 4.5 kW/K; 50 kW hot, 30 kW cold
     // utility, pinch at 90 °C hot / 80 °C cold.
     "Sinnott 2005",
     "name,t_supply,t_target,heat_flow\n"
     ",degC,degC,kW\n"
     "1,180,60,360\n"
     "2,150,30,120\n"
     "3,20,135,230\n"
     "4,80,140,270\n",
     10.0, 50.0, 30.0, 90.0, 80.0},
};

TEST(PublishedProblems, GiveTheMinimumUtilitiesAndPinchOfTheText)
{
    for (const PublishedCase& c : kPublished) {
        const StreamTable table = Table(c.streams);
        const Targets targets = Solve(table.problem, {c.dtmin, c.dtmin});
        EXPECT_NEAR(targets.cascade.hotUtility, c.hotUtility, 1e-9) << c.source;
        EXPECT_NEAR(targets.cascade.coldUtility, c.coldUtility, 1e-9) << c.source;
        ASSERT_EQ(targets.cascade.pinches.size(), 1u) << c.source;
        EXPECT_NEAR(targets.cascade.pinches[0].hot, c.pinchHot, 1e-9) << c.source;
        EXPECT_NEAR(targets.cascade.pinches[0].cold, c.pinchCold, 1e-9) << c.source;
        EXPECT_NEAR(targets.cascade.pinches[0].shifted, (c.pinchHot + c.pinchCold) / 2, 1e-9) << c.source;
        EXPECT_FALSE(targets.cascade.threshold) << c.source;
    }
}

// The same four-stream problem in kelvin and watts gives the same targets in
// those units.
TEST(PublishedProblems, DoNotDependOnTheUnitsOfTheTable)
{
    const StreamTable table = Table("name,t_supply,t_target,heat_flow\n"
                                    ",K,K,W\n"
                                    "1,293.15,408.15,230000\n"
                                    "2,443.15,333.15,330000\n"
                                    "3,353.15,413.15,240000\n"
                                    "4,423.15,303.15,180000\n");
    const Targets targets = Solve(table.problem, {10.0, 10.0});
    EXPECT_NEAR(targets.cascade.hotUtility, 20000.0, 1e-6);
    EXPECT_NEAR(targets.cascade.coldUtility, 60000.0, 1e-6);
    ASSERT_EQ(targets.cascade.pinches.size(), 1u);
    EXPECT_NEAR(targets.cascade.pinches[0].hot, 363.15, 1e-9);
}

}  // namespace
}  // namespace qv::pinch::test
