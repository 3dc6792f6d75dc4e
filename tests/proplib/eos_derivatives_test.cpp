// The models' analytic derivatives (mole numbers, temperature, pressure, the
// departure heat capacity) against central differences of their own values.
#include <gtest/gtest.h>

#include <cmath>

#include "qv/problem_file/problem_builder.h"
#include "qv/proplib/problem.h"

namespace qv::proplib {
namespace {

// One evaluation of a model. Derivative takes differences of lnPhi and hDep and leaves z out.
struct Values {
    double z = 0.0, hDep = 0.0;
    std::vector<double> lnPhi;
};

Values At(const ThermoModel& m, double t, double p, const std::vector<double>& x, PhaseKind kind)
{
    Values v;
    // Evaluate writes through the raw pointer, so the vector must already have one entry per
    // component.
    v.lnPhi.resize(x.size());
    v.z = m.Evaluate(t, p, x.data(), kind, v.lnPhi.data(), &v.hDep);
    return v;
}

// |a - b| within `rel` of the larger of |a|, |b| and `floor`.
void ExpectClose(double analytic, double difference, double floor, const std::string& what)
{
    // The floor keeps a derivative near zero from getting a tolerance near zero, which rounding in
    // the differences would exceed. With a floor of 1.0, values of 0.5 may differ by 2e-6.
    EXPECT_NEAR(analytic, difference, 2e-6 * std::max({std::abs(analytic), std::abs(difference), floor})) << what;
}

// Richardson's extrapolation of central differences of f at x with step h,
// for each of the values f returns (index k: the lnPhi entries, then hDep).
template <class F>
std::vector<double> Derivative(F f, double x, double h)
{
    auto central = [&](double step) {
        const Values up = f(x + step), down = f(x - step);
        std::vector<double> d;
        for (std::size_t i = 0; i < up.lnPhi.size(); ++i) d.push_back((up.lnPhi[i] - down.lnPhi[i]) / (2 * step));
        // hDep goes last, so for n components its derivative is found at index n.
        d.push_back((up.hDep - down.hDep) / (2 * step));
        return d;
    };
    const std::vector<double> coarse = central(h), fine = central(h / 2);
    std::vector<double> d(fine.size());
    // The error of a central difference falls with the square of the step, so this weighting
    // cancels its leading term. For x cubed at 1 with h = 0.1, coarse is 3.01, fine is 3.0025 and
    // the result is (12.01 - 3.01) / 3 = 3.
    for (std::size_t k = 0; k < d.size(); ++k) d[k] = (4.0 * fine[k] - coarse[k]) / 3.0;
    return d;
}

void CheckDerivatives(const ThermoModel& m, double t, double p, const std::vector<double>& x, PhaseKind kind)
{
    const std::size_t n = x.size();
    // dn is stored row by row: entry i * n + j is the derivative of ln phi_i by n_j.
    std::vector<double> dn(n * n), dT(n), dP(n), lnPhi(n);
    double hDep = 0.0, hDepDT = 0.0;
    m.Evaluate(t, p, x.data(), kind, {lnPhi.data(), &hDep, dn.data(), dT.data(), dP.data(), &hDepDT});
    const std::vector<double> byT = Derivative([&](double tt) { return At(m, tt, p, x, kind); }, t, 1e-3 * t);
    // The steps scale with the state: at 3e6 Pa the pressure moves by 300 Pa and then by 150 Pa.
    const std::vector<double> byP = Derivative([&](double pp) { return At(m, t, pp, x, kind); }, p, 1e-4 * p);
    ExpectClose(hDepDT, byT[n], 1.0, "d hDep / dT");
    for (std::size_t i = 0; i < n; ++i) {
        const std::string c = " of component " + std::to_string(i);
        ExpectClose(dT[i], byT[i], 1e-6, "d ln phi / dT" + c);
        ExpectClose(dP[i], byP[i], 1e-12, "d ln phi / dP" + c);
    }
    // One mole with n_j changed by s: the composition (x + s e_j) / (1 + s).
    for (std::size_t j = 0; j < n; ++j) {
        // Dividing by 1 + s keeps the fractions summing to one. With s = -1e-4 the smallest
        // fraction used in the test, 0.001, becomes about 9e-4 and stays positive.
        auto moved = [&](double s) {
            std::vector<double> y(x);
            y[j] += s;
            for (double& v : y) v /= 1.0 + s;
            return At(m, t, p, y, kind);
        };
        const std::vector<double> byN = Derivative(moved, 0.0, 1e-4);
        for (std::size_t i = 0; i < n; ++i)
            ExpectClose(dn[i * n + j], byN[i], 1e-3, "d ln phi_" + std::to_string(i) + " / d n_" + std::to_string(j));
    }
}

Problem NaturalGas(const char* method, bool withKij)
{
    pdf::Databank bank;
    std::string error;
    // The ASSERT macros work only in functions that return void. This one returns a Problem, so it
    // uses EXPECT and goes on after a failure.
    EXPECT_TRUE(bank.Load(QV_DATA_DIR, error)) << error;
    pdf::CaseDescription d;
    for (const char* id : {"N2", "CO2", "CH4", "C2H6", "C3H8", "NC4", "NC6", "H2O"})
        d.components.push_back({id, "", {}});
    d.globalOptionSet = method;
    pdf::ProblemDefinition definition;
    EXPECT_TRUE(pdf::BuildProblemDefinition(bank, d, definition, error)) << error;
    if (!withKij) definition.kij.clear();
    return Problem(definition);
}

TEST(ModelDerivatives, MatchDifferencesOfTheModelsOwnValues)
{
    // Both compositions follow the component order of NaturalGas and sum to one.
    const std::vector<double> gas{0.02, 0.03, 0.7, 0.1, 0.07, 0.04, 0.03, 0.01};
    const std::vector<double> oil{0.001, 0.01, 0.05, 0.06, 0.12, 0.2, 0.5, 0.059};
    struct Case {
        const char* method;
        bool kij;
        double t, p;
    };
    for (const Case c : {Case{"PR", true, 250.0, 3e6}, Case{"PR", false, 350.0, 1e5}, Case{"SRK", true, 300.0, 8e6},
                         Case{"IDEAL", false, 330.0, 2e5}}) {
        const Problem problem = NaturalGas(c.method, c.kij);
        for (const auto& x : {gas, oil})
            for (const PhaseKind kind : {PhaseKind::Liquid, PhaseKind::Vapour}) {
                SCOPED_TRACE(std::string(c.method) + (c.kij ? " with kij" : "") + " at " + std::to_string(c.t) +
                             " K, " + std::to_string(c.p) + " Pa, " + (x == gas ? "gas" : "oil") +
                             (kind == PhaseKind::Liquid ? ", liquid root" : ", vapour root"));
                CheckDerivatives(*problem.FluidOf(0).model, c.t, c.p, x, kind);
            }
    }
}

}  // namespace
}  // namespace qv::proplib
