// Mixing streams: ids trimmed, padded and packed for the library, the flow mode
// with its valid streams, flashes, totals and kept streams, and the id mode.
#include "props_test_support.h"

namespace qv::test {
namespace {

// Mixes streams of a small case through MixStreams and checks both the returned totals and what
// the scripted library received. With byId set, the library gets the packed ids and mixes the
// case's own streams. Otherwise each valid stream is gathered, scaled to the given mass flow,
// flashed and kept under its id before the kept streams are mixed. Streams supplies three streams
// of equal composition, and Mix wraps the arrays of the call and collects its outputs in a MixOut.
std::string Streams()
{
    std::string text;
    for (const char* id : {"S1", "FEED2", "S3"}) {
        const std::string s = std::string("Data\\Streams\\") + id;
        text += s + " @type=MATERIAL\n" + s + "\\Input\\TEMP\\MIXED = 300.0\n" + s +
                "\\Output\\STR_MAIN\\MOLEFLOW\\MIXED\\CH4 = 0.01\n" + s +
                "\\Output\\STR_MAIN\\MOLEFLOW\\MIXED\\C2H6 = 0.03\n";
    }
    return text;
}

// The start values are ones no successful mix here returns, so an output that was never written
// can be recognised.
struct MixOut {
    HRESULT hr = E_UNEXPECTED;
    double t = -1, p = -1, v = -1, flow = -1, h = -1;
    std::vector<double> fractions;
};

class Mixing : public PropsTest {
protected:
    void SetUp() override
    {
        PropsTest::SetUp();
        fake->parameters[306] = {16.0, 30.0};
        fake->mixTemperature = 305.0;
        fake->mixVapourFraction = 0.4;
        fake->mixFractions = {0.3, 0.7};
    }
    MixOut Mix(const std::vector<std::string>& ids, const std::vector<double>& t, const std::vector<double>& p,
               const std::vector<double>& flows, LONG byId)
    {
        // The vapour fractions are zeros, as many as there are temperatures, so a short
        // temperature list shortens both arrays.
        Array idArray(ids), tArray(t), pArray(p), vArray(std::vector<double>(t.size(), 0.0)), flowArray(flows);
        MixOut out;
        SafeArray fractions;
        out.hr = object->MixStreams(0, idArray.in(), tArray.in(), pArray.in(), vArray.in(), flowArray.in(), &out.t,
                                    &out.p, &out.v, &out.flow, &out.h, fractions.Receive(), byId);
        if (fractions) out.fractions = Doubles(fractions.Get());
        return out;
    }
};

TEST_F(Mixing, ByIdTheLibraryMixesTheCaseStreamsUnderTrimmedPaddedIds)
{
    OpenCase(Streams());
    const MixOut out = Mix({" S1", "FEED2 "}, {}, {}, {}, 1);
    ASSERT_EQ(out.hr, S_OK);
    ASSERT_EQ(fake->mixes.size(), 1u);
    // The blanks around the ids are removed, then both are padded to one width: FEED2 needs five
    // characters, which takes two words of four, so S1 is filled up to eight as well.
    EXPECT_EQ(fake->mixes[0].ids, (std::vector<std::string>{"S1      ", "FEED2   "}));
    EXPECT_EQ(fake->mixes[0].wordCount, 2);
    EXPECT_EQ(out.t, 305.0);
    EXPECT_EQ(out.p, 2e5);
    EXPECT_EQ(out.v, 0.4);
    EXPECT_EQ(out.flow, 3.0);
    EXPECT_EQ(out.h, -4e5);
    EXPECT_EQ(out.fractions, (std::vector<double>{0.3, 0.7}));
    EXPECT_EQ(fake->calls["HCALCULATE"], 0);
}

TEST_F(Mixing, ByFlowEachValidStreamIsFlashedKeptAndMixedAtTheLowestPressure)
{
    // One answer per stream that should be flashed, in the order of the ids. For code 2 the second
    // number is the enthalpy.
    fake->flashes = {{0.0, -100.0, 0}, {0.0, -200.0, 0}};
    OpenCase(Streams());
    const MixOut out = Mix({"S1", "FEED2", "S3"}, {300, 310, 320}, {2e5, 1.5e5, 1e5}, {10, 30, 1e-16}, 0);
    ASSERT_EQ(out.hr, S_OK);
    // The enthalpy is weighted by mass flow: (10 * -100 + 30 * -200) / 40 = -175. The flow of S3,
    // 1e-16, counts neither here nor in the total of 40.
    EXPECT_EQ(out.h, -175.0);
    EXPECT_EQ(out.flow, 40.0);
    EXPECT_EQ(out.p, 1.5e5) << "the stream below the smallest flow is left out of the minimum";
    EXPECT_EQ(out.t, 305.0);
    ASSERT_EQ(fake->kept.size(), 2u);
    EXPECT_EQ(fake->kept[1].id, "FEED2   ") << "padded to the longest id taken, two words";
    EXPECT_EQ(fake->kept[0].h, -100.0);
    EXPECT_EQ(fake->kept[1].t, 310.0);
    // The case flows weigh 0.01 * 16 + 0.03 * 30 = 1.06, so a given flow of 10 multiplies them by
    // about 9.43.
    const double scale = 10.0 / (0.01 * 16 + 0.03 * 30);
    EXPECT_NEAR(fake->kept[0].fluid.moleFlows[0], 0.01 * scale, 1e-12) << "composition scaled to the mass flow given";
    EXPECT_NEAR(fake->kept[0].fluid.moleFlows[1], 0.03 * scale, 1e-12);
    ASSERT_EQ(fake->mixes.size(), 1u);
    EXPECT_EQ(fake->mixes[0].ids.size(), 2u);
    EXPECT_EQ(fake->mixes[0].h, -175.0);
    EXPECT_EQ(fake->mixes[0].p, 1.5e5);
    ASSERT_EQ(fake->flashCalls.size(), 2u);
    EXPECT_EQ(fake->flashCalls[0].code, 2);
    EXPECT_EQ(fake->flashCalls[0].inletEnthalpy, 0.0);
}

TEST_F(Mixing, AValidStreamThatCannotBeGatheredIsLeftOut)
{
    fake->flashes = {{0.0, -100.0, 0}};
    OpenCase(Streams());
    // S9 has usable numbers but is not in the case. Its flow of 5 and its lower pressure of 1e5
    // must not enter the totals.
    const MixOut out = Mix({"S9", "S1"}, {300, 300}, {1e5, 2e5}, {5, 10}, 0);
    ASSERT_EQ(out.hr, S_OK);
    EXPECT_TRUE(Logged("Stream S9 is left out of the mix: its input could not be gathered"));
    EXPECT_EQ(out.flow, 10.0);
    EXPECT_EQ(out.p, 2e5);
    EXPECT_EQ(fake->mixes[0].ids.size(), 1u);
}

TEST_F(Mixing, WithoutValidStreamsNothingIsMixed)
{
    OpenCase(Streams());
    // A flow of 1e35 marks a stream as having no valid data. With none left the call fails before
    // the library run is started, as the count of zero starts below confirms.
    EXPECT_EQ(Mix({"S1", "FEED2"}, {300, 300}, {1e5, 1e5}, {1e35, 1e35}, 0).hr, E_FAIL);
    EXPECT_TRUE(Logged("no stream has valid input data"));
    EXPECT_EQ(Mix({"S1", "FEED2"}, {300}, {1e5, 1e5}, {1, 1}, 0).hr, E_INVALIDARG) << "a value array too short";
    EXPECT_EQ(fake->calls["CALLSETJMP"], 0);
}

TEST_F(Mixing, AFailedMixKeepsTheTotalsOfTheFlowMode)
{
    fake->mixStatus = -1;
    fake->flash = {0.0, -100.0, 0};
    OpenCase(Streams());
    const MixOut out = Mix({"S1"}, {300}, {2e5}, {10}, 0);
    EXPECT_EQ(out.hr, HRESULT{-101});
    // Flow and enthalpy are summed from the stream flashes before the library mixes, so they
    // survive its failure.
    EXPECT_EQ(out.flow, 10.0);
    EXPECT_EQ(out.h, -100.0);
    EXPECT_EQ(out.t, -1) << "no temperature after a failed mix";
    EXPECT_TRUE(Logged("Error while performing FLASH calculations for stream S1 in FILLSTRINFO routine"));
    // A failed flash of the only stream gives E_FAIL, unlike the -101 of a failed mix.
    fake->flash.status = -1;
    EXPECT_EQ(Mix({"S1"}, {300}, {2e5}, {10}, 0).hr, E_FAIL);
    EXPECT_TRUE(Logged("Error while performing FLASH calculations for stream S1 in MixStreams routine"));
}

TEST_F(Mixing, FractionsForMoreComponentsThanTheStreamsListStayInsideTheBuffer)
{
    // The case specifies a third component that no stream lists: the session
    // knows two, the library's problem file three.
    fake->mixFractions = {0.3, 0.6, 0.1};
    OpenCase(Streams() + "Data\\Components\\Specifications\\Input\\TYPE\\C3H8 = \"CONV\"\n");
    const MixOut out = Mix({"S1", "FEED2"}, {}, {}, {}, 1);
    ASSERT_EQ(out.hr, S_OK);
    // The third fraction is cut off and the other two are not rescaled, so they add up to 0.9.
    EXPECT_EQ(out.fractions, (std::vector<double>{0.3, 0.6}));
}

}  // namespace
}  // namespace qv::test
