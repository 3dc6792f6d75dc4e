// The equations of state against the reference evaluations in
// data/reference (same constants, so agreement to 1e-8 relative).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "fluids.h"
#include "qv/proplib/flash.h"

namespace qv::proplib {
namespace {

using nlohmann::json;

// parse throws on a stream that could not be opened, so a missing reference file fails the test
// instead of passing with no cases.
json Load(const char* name)
{
    std::ifstream in(std::string(QV_DATA_DIR) + "/reference/" + name);
    return json::parse(in);
}

// Only "SRK" selects Soave-Redlich-Kwong; a different name falls to Peng-Robinson.
Method MethodOf(const json& c) { return c["model"] == "SRK" ? Method::SoaveRedlichKwong : Method::PengRobinson; }

constexpr double kRel = 1e-8;
// A macro, unlike a function, lets a failure report the calling line and the expressions compared.
// The tolerance scales with the expected value: 0.8 allows 8e-9, and zero would demand an exact
// match.
#define EXPECT_REL(actual, expected) EXPECT_NEAR(actual, expected, kRel* std::abs(expected))

struct Evaluation {
    double z, hDepPerMol;
    std::vector<double> lnPhi;
};

Evaluation Evaluate(const ThermoModel& m, double t, double p, const std::vector<double>& x, PhaseKind kind)
{
    Evaluation e{0.0, 0.0, std::vector<double>(x.size())};
    double hDep = 0.0;
    e.z = m.Evaluate(t, p, x.data(), kind, e.lnPhi.data(), &hDep);
    // The model's departure is per kmol and the reference's per mol, so -5e6 becomes -5000.
    e.hDepPerMol = hDep / 1000.0;
    return e;
}

TEST(EosReference, PureComponentRootsDeparturesAndFugacities)
{
    const json reference = Load("cubic_eos_pure.json");
    for (const json& c : reference["cases"]) {
        SCOPED_TRACE(c["case_id"].get<std::string>());
        const json& in = c["inputs"];
        const json& want = c["expected_full_precision"];
        // The name and the default molar mass are fillers: only tc, pc and omega come from the
        // case.
        const std::vector<Component> comps{testing::Constants("X", in["Tc_K"], in["Pc_Pa"], in["omega"])};
        const auto model = MakeModel(MethodOf(c), comps, {});
        const double t = in["T_K"], p = in["P_Pa"];
        const std::vector<double> x{1.0};
        // A case may hold a liquid root, a vapour root or one root without a suffix, which is
        // asked for as vapour. Keys that a case lacks are skipped below.
        for (const auto& [suffix, kind] :
             {std::pair{"_l", PhaseKind::Liquid}, {"_g", PhaseKind::Vapour}, {"", PhaseKind::Vapour}}) {
            if (!want.contains(std::string("Z") + suffix)) continue;
            const Evaluation e = Evaluate(*model, t, p, x, kind);
            EXPECT_REL(e.z, want[std::string("Z") + suffix].get<double>());
            EXPECT_REL(e.hDepPerMol, want[std::string("H_dep") + suffix].get<double>());
            // The reference holds phi itself, the model its logarithm.
            EXPECT_REL(std::exp(e.lnPhi[0]), want[std::string("phi") + suffix].get<double>());
        }
    }
}

TEST(EosReference, MixtureFugacityCoefficientsWithKij)
{
    const json reference = Load("cubic_eos_mixture.json");
    for (const json& c : reference["cases"]) {
        SCOPED_TRACE(c["case_id"].get<std::string>());
        const json& in = c["inputs"];
        const json& want = c["expected_full_precision"];
        std::vector<Component> comps;
        std::vector<double> kij;
        for (std::size_t i = 0; i < in["Tcs_K"].size(); ++i) {
            comps.push_back(testing::Constants("X", in["Tcs_K"][i], in["Pcs_Pa"][i], in["omegas"][i]));
            // The rows are appended one after another, so for n components the value of pair i, j
            // lands at i * n + j.
            for (const json& k : in["kijs"][i]) kij.push_back(k);
        }
        const auto model = MakeModel(MethodOf(c), comps, kij);
        const std::vector<double> x = in["zs"];
        for (const auto& [suffix, kind] : {std::pair{"_l", PhaseKind::Liquid}, {"_g", PhaseKind::Vapour}}) {
            if (!want.contains(std::string("Z") + suffix)) continue;
            const Evaluation e = Evaluate(*model, in["T_K"], in["P_Pa"], x, kind);
            EXPECT_REL(e.z, want[std::string("Z") + suffix].get<double>());
            EXPECT_REL(e.hDepPerMol, want[std::string("H_dep") + suffix].get<double>());
            for (std::size_t i = 0; i < x.size(); ++i)
                EXPECT_REL(std::exp(e.lnPhi[i]), want[std::string("phis") + suffix][i].get<double>());
        }
    }
}

TEST(EosReference, SaturationPressureOfPureComponents)
{
    const json reference = Load("cubic_eos_psat.json");
    for (const json& c : reference["cases"]) {
        SCOPED_TRACE(c["case_id"].get<std::string>());
        const json& in = c["inputs"];
        const std::vector<Component> comps{testing::Constants("X", in["Tc_K"], in["Pc_Pa"], in["omega"])};
        const auto model = MakeModel(MethodOf(c), comps, {});
        // The unique_ptr keeps ownership and Fluid gets a raw pointer, so model must stay alive
        // through both flashes.
        const Fluid fluid{comps, model.get()};
        const std::vector<double> z{1.0};
        FlashState bubble, dew;
        // For one component the bubble and dew pressures coincide, so vapour fractions 0 and 1
        // must both reproduce the one saturation pressure. ASSERT stops the test before a pressure
        // is read from a failed flash.
        ASSERT_EQ(FlashTV(fluid, z, in["T_K"], 0.0, {}, bubble), FlashStatus::Ok);
        ASSERT_EQ(FlashTV(fluid, z, in["T_K"], 1.0, {}, dew), FlashStatus::Ok);
        const double want = c["expected_full_precision"]["Psat_Pa"];
        EXPECT_REL(bubble.p, want);
        EXPECT_REL(dew.p, want);
    }
}

}  // namespace
}  // namespace qv::proplib
