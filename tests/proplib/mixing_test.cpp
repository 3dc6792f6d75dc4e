// Mixing through the entry points: kept streams (FILLSTRINFO, MIXSTREAMS) and
// the problem file's streams (MIXSTREAMBYID) conserve mass and energy.
#include <cmath>

#include "library_fixture.h"

namespace qv::proplib {
namespace {

// Mixing is checked by energy balance. For kept streams, HCALCULATE gives the feed enthalpies,
// FILLSTRINFO stores the feeds, and MIXSTREAMS turns the averaged enthalpy into a temperature,
// which must give that enthalpy again when passed back to HCALCULATE. For the problem file's
// streams, MIXSTREAMBYID gets only ids, and its flow and enthalpy are compared with sums over the
// feeds.
class Mixing : public testing::LibraryRun {
protected:
    static std::vector<QvInt> Packed(const char* id, QvInt width)
    {
        // Four characters go into one integer, rounded up: a width of 5 gives (5 + 3) / 4 = 2, the
        // words value the tests pass.
        std::vector<QvInt> words(static_cast<std::size_t>((width + 3) / 4));
        QvInt count = 0;
        std::string padded(id);
        // Fills short ids with blanks and would cut longer ones, so "S1" packs to the same words
        // as "S1" followed by three blanks.
        padded.resize(static_cast<std::size_t>(width), ' ');
        CS2INT(&width, padded.c_str(), &count, words.data(), static_cast<QvTextLength>(width));
        return words;
    }
    // Mass enthalpy (J/kg) and molar mass of a fluid at T, P.
    double Enthalpy(const double* flows, double t, double p)
    {
        QvInt status = 99, code = 2, phaseCode = 2, single = 1, iterations = 30;
        double v = 0, h = 0, inlet = 0;
        const double tolerance = 1e-5;
        HCALCULATE(&n, flows, &fixed, &fixed, &fixed, &code, &phaseCode, &single, indices, &t, &p, &v, &h, &inlet,
                   &fixed, &iterations, &tolerance, &status);
        EXPECT_EQ(status, kQvOk);
        return h;
    }
    double Mass(const double* flows)
    {
        double mw[6], mass = 0;
        QvInt status = 0, code = 306;
        GETPARAMETER(&n, mw, &status, &code);
        // The flows are molar; the molar masses turn them into the mass flow that weighs an
        // enthalpy per kg.
        for (int i = 0; i < 6; ++i) mass += flows[i] * mw[i];
        return mass;
    }
    const QvInt phaseCode = 2, single = 1, iterations = 30;
    const double tolerance = 1e-5;
};

TEST_F(Mixing, KeptStreamsMixAdiabaticallyAtTheGivenPressure)
{
    const double a[6] = {0.4, 0.2, 0.2, 0.1, 0.1, 0.0}, b[6] = {0.0, 0.0, 0.2, 0.4, 0.4, 0.0};
    const double ta = 300.0, tb = 260.0, p = 1e6;
    const double ha = Enthalpy(a, ta, p), hb = Enthalpy(b, tb, p);
    const QvInt width = 5, words = 2;
    QvInt status = 99;
    for (const auto& [id, flows, t, h] : {std::tuple{"S1   ", a, ta, ha}, std::tuple{"FEED2", b, tb, hb}}) {
        const std::vector<QvInt> packed = Packed(id, width);
        FILLSTRINFO(packed.data(), &words, flows, &t, &p, &h, &fixed, &fixed, &fixed, &phaseCode, &single, indices,
                    &iterations, &tolerance, &status);
        ASSERT_EQ(status, kQvOk);
    }
    std::vector<QvInt> table = Packed("S1   ", width);
    // The table holds the ids end to end, two words each, so two streams take four integers.
    for (QvInt w : Packed("FEED2", width)) table.push_back(w);
    // The weights are masses because the enthalpies are per kg. Both streams carry 1.0 in moles,
    // so mole weights would wrongly count them equally.
    const double hMix = (Mass(a) * ha + Mass(b) * hb) / (Mass(a) + Mass(b));
    const QvInt count = 2;
    double v = 0, t = 0, fractions[6];
    MIXSTREAMS(&count, table.data(), &words, &hMix, &p, &v, &t, &fixed, &fixed, &fixed, &phaseCode, &single,
               &iterations, &tolerance, fractions, &status);
    ASSERT_EQ(status, kQvOk);
    EXPECT_GT(t, tb);
    EXPECT_LT(t, ta);
    double mixed[6];
    for (int i = 0; i < 6; ++i) mixed[i] = a[i] + b[i];
    EXPECT_NEAR(Enthalpy(mixed, t, p), hMix, 1e-6 * std::abs(hMix));
    // The mixed flows add up to 2.0, so CH4 must come out as 0.4 / 2 = 0.2.
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(fractions[i], mixed[i] / 2.0, 1e-12);
    // The kept streams served that mix only.
    MIXSTREAMS(&count, table.data(), &words, &hMix, &p, &v, &t, &fixed, &fixed, &fixed, &phaseCode, &single,
               &iterations, &tolerance, fractions, &status);
    EXPECT_EQ(status, kQvUnknownStream);
}

TEST_F(Mixing, FileStreamsMixAtTheirLowestPressure)
{
    const QvInt width = 5, words = 2, count = 2;
    std::vector<QvInt> table = Packed("S1", width);
    for (QvInt w : Packed("FEED2", width)) table.push_back(w);
    double t = 0, p = 0, v = 0, flow = 0, h = 0, fractions[6];
    QvInt status = 99;
    MIXSTREAMBYID(&count, table.data(), &words, &t, &p, &v, &flow, &h, fractions, &phaseCode, &single, &iterations,
                  &tolerance, &status);
    ASSERT_EQ(status, kQvOk);
    // Copies of the fixture's S1 and FEED2, as are the temperatures and pressures below; they have
    // to change together.
    const double s1[6] = {0.4, 0.2, 0.2, 0.1, 0.1, 0.0}, feed2[6] = {0.0, 0.0, 0.5, 0.5, 0.0, 0.0};
    // The lower of 2e6 and 1e6 is handed on without arithmetic, so the comparison can be exact.
    EXPECT_EQ(p, 1e6);
    EXPECT_NEAR(flow, Mass(s1) + Mass(feed2), 1e-12);
    const double energy = Mass(s1) * Enthalpy(s1, 300.0, 2e6) + Mass(feed2) * Enthalpy(feed2, 250.0, 1e6);
    EXPECT_NEAR(h * flow, energy, 1e-6 * std::abs(energy));
    std::vector<QvInt> unknown = Packed("NOPE", width);
    const QvInt one = 1;
    MIXSTREAMBYID(&one, unknown.data(), &words, &t, &p, &v, &flow, &h, fractions, &phaseCode, &single, &iterations,
                  &tolerance, &status);
    EXPECT_EQ(status, kQvUnknownStream);
}

}  // namespace
}  // namespace qv::proplib
