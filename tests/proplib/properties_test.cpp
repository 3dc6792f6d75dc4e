// Pure-component properties against reference values: the ideal-gas heat
// capacity and enthalpy of the databank coefficients, and transport
// properties against handbook values at 1 atm.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "qv/problem_file/problem_builder.h"
#include "qv/proplib/problem.h"
#include "qv/proplib/transport.h"

namespace qv::proplib {
namespace {

// Properties computed from databank records are compared with reference numbers. The databank is
// loaded anew for each test, and Pure turns a record into the Component that the ideal-gas
// functions take directly. The transport functions take a Fluid instead, made from a component
// list and a model. The Fluid gets the model as a raw pointer, so the owner returned by MakeModel
// must stay alive as long as the Fluid is used.
class Databank : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(bank.Load(QV_DATA_DIR, error)) << error;
    }
    Component Pure(const std::string& id) const
    {
        const pdf::ComponentRecord* r = bank.Find(id);
        // A fatal ASSERT cannot be used in a function that returns a value. An unknown id is
        // therefore recorded as a failure, and an empty Component avoids following the null
        // pointer.
        EXPECT_NE(r, nullptr) << id;
        return r ? ComponentFromRecord(*r) : Component{};
    }
    pdf::Databank bank;
};

TEST_F(Databank, IdealGasHeatCapacityAndEnthalpyMatchTheReference)
{
    std::ifstream in(std::string(QV_DATA_DIR) + "/reference/ideal_gas_cp.json");
    // If the file cannot be opened, parse throws on the empty input and the test fails.
    const nlohmann::json reference = nlohmann::json::parse(in);
    for (const nlohmann::json& c : reference["cases"]) {
        const Component component = Pure(c["id"]);
        for (std::size_t k = 0; k < c["T_K"].size(); ++k) {
            SCOPED_TRACE(c["id"].get<std::string>() + " at " + std::to_string(c["T_K"][k].get<double>()));
            const double t = c["T_K"][k];
            const double cp = c["cp_chemsep_eq16_J_mol_K"][k], dh = c["H_T_minus_H_298_chemsep_J_mol"][k];
            // The functions work per kmol and the reference per mol, hence the division by 1000.
            EXPECT_NEAR(IdealGasCp(component, t) / 1000.0, cp, 1e-9 * cp);
            // The enthalpy difference goes to zero near 298 K, where a relative tolerance alone
            // would shrink to nothing; the added 1e-6 keeps a margin there.
            EXPECT_NEAR(IdealGasEnthalpy(component, t) / 1000.0, dh, 1e-6 * std::abs(dh) + 1e-6);
        }
    }
}

TEST_F(Databank, TransportPropertiesMatchHandbookValues)
{
    // Values at 1 atm from the standard tables (saturated or gas), with the
    // tolerance the correlations are known to hold.
    enum Kind { LiquidMu, VapourMu, LiquidK, VapourK, LiquidRho, Sigma };
    struct Case {
        const char* id;
        Kind kind;
        double t, value, tolerance;
    };
    const Case cases[] = {
        {"H2O", LiquidMu, 298.15, 0.890e-3, 0.03},     {"H2O", LiquidRho, 298.15, 997.0, 0.01},
        {"H2O", LiquidK, 298.15, 0.607, 0.03},         {"H2O", Sigma, 298.15, 0.0720, 0.02},
        {"CH4", VapourMu, 300.0, 11.1e-6, 0.03},       {"N2", VapourK, 300.0, 0.0259, 0.03},
        {"N2", VapourMu, 300.0, 17.9e-6, 0.03},        {"BENZENE", LiquidRho, 293.15, 876.5, 0.01},
        {"BENZENE", LiquidMu, 298.15, 0.604e-3, 0.05},
    };
    for (const Case& c : cases) {
        // The kind prints as its position in the enum, so "kind 2" in a failure message is
        // LiquidK.
        SCOPED_TRACE(std::string(c.id) + " kind " + std::to_string(c.kind));
        const std::vector<Component> comps{Pure(c.id)};
        const auto model = MakeModel(Method::PengRobinson, comps, {});
        const Fluid f{comps, model.get()};
        const std::vector<double> x{1.0};
        // A Kind without a case would leave 0 here and fail, as the reference values are all
        // positive.
        double v = 0.0;
        switch (c.kind) {
            case LiquidMu:
                v = LiquidViscosity(f, x, c.t);
                break;
            case VapourMu:
                v = VapourViscosity(f, x, c.t);
                break;
            case LiquidK:
                v = LiquidConductivity(f, x, c.t);
                break;
            case VapourK:
                v = VapourConductivity(f, x, c.t);
                break;
            case LiquidRho:
                v = LiquidDensity(f, x, c.t);
                break;
            case Sigma:
                v = SurfaceTension(f, x, c.t);
                break;
        }
        // The tolerance is relative: 0.890e-3 with 0.03 accepts about 0.863e-3 to 0.917e-3.
        EXPECT_NEAR(v, c.value, c.tolerance * c.value);
    }
}

TEST_F(Databank, WilkeMixtureViscosityLiesBetweenItsComponents)
{
    const std::vector<Component> comps{Pure("CH4"), Pure("N2")};
    const auto model = MakeModel(Method::PengRobinson, comps, {});
    const Fluid f{comps, model.get()};
    const double mix = VapourViscosity(f, std::vector<double>{0.5, 0.5}, 300.0);
    // Methane is the less viscous gas (11.1e-6 against 17.9e-6 in the table above), so it is the
    // lower bound. Both bounds use the same two-component fluid with one fraction at zero, so the
    // mixing rule must also cope with an absent component.
    EXPECT_GT(mix, VapourViscosity(f, std::vector<double>{1.0, 0.0}, 300.0));
    EXPECT_LT(mix, VapourViscosity(f, std::vector<double>{0.0, 1.0}, 300.0));
}

}  // namespace
}  // namespace qv::proplib
