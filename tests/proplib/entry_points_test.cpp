// The entry points as a caller uses them: starting the run, options,
// constants, name packing, flashes and curves in mass units.
#include <dlfcn.h>

#include <cmath>
#include <fstream>

#include "library_fixture.h"

namespace qv::proplib {
namespace {

using testing::LibraryRun;

// Exercises the exported functions as a caller would: looking them up by name, starting a run,
// setting options, reading constants, packing names and flashing a feed. Results come back through
// pointers, and each call reports success or the reason for refusal in a status. The flash tests
// fix one temperature and pressure state and reach it again from other pairs of specifications.
// Out-of-range input must be refused without touching the results.
TEST(Module, ExportsEveryEntryPointByName)
{
    // RTLD_NOW resolves the module's function references at load time, so a missing dependency
    // fails here and not in a later call. The lookups below go through the handle because
    // RTLD_LOCAL keeps the names out of the global scope.
    void* module = dlopen(QV_PROPLIB_MODULE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    for (const char* name :
         {"CALLSETJMP", "CLOSEPDF", "CALLABORT", "CALLTERM", "CALLMLCINIT", "PROPOPTIONS", "GETPARAMETER", "CS2INT",
          "FLCURVE", "HCALCULATE", "FILLSTRINFO", "MIXSTREAMS", "MIXSTREAMBYID", "DOBLOCKPSF"})
        EXPECT_NE(dlsym(module, name), nullptr) << name;
    dlclose(module);
}

TEST_F(LibraryRun, StartReportsMissingAndMalformedFilesInTheHistory)
{
    EXPECT_EQ(Start((folder / "absent.vxpdf").string()), kQvRunFileMissing);
    // In turn: no header, another format number, a component without constants, and a file that
    // stops without its end line.
    for (const char* text :
         {"not a problem file\n", "% qvpdf 2\n", "% qvpdf 1\ncomponent X X\nend\n",
          "% qvpdf 1\ncomponent X X\nconst MW 16\nconst Tc 190\nconst Pc 4.6e6\nconst omega 0.01\n"}) {
        SCOPED_TRACE(text);
        const std::string bad = (folder / "bad.vxpdf").string();
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before Start reads it.
        std::ofstream(bad) << text;
        EXPECT_EQ(Start(bad), kQvRunFileMalformed);
        std::ifstream his(folder / "case.his");
        const std::string history((std::istreambuf_iterator<char>(his)), {});
        EXPECT_NE(history.find("ERROR: " + bad), std::string::npos) << history;
    }
    QvInt status = 0;
    double mw[6];
    const QvInt code = 306;
    // The failed starts must not leave a half-built run behind for this call to use.
    GETPARAMETER(&n, mw, &status, &code);  // no run after a failed start
    EXPECT_EQ(status, kQvNoRun);
    // A good file still starts after the failures.
    EXPECT_EQ(Start(pdfPath), kQvRunStarted);
    EXPECT_TRUE(std::filesystem::exists(folder / "case.rep"));
    EXPECT_TRUE(std::filesystem::exists(folder / "case.trm"));
}

TEST_F(LibraryRun, ParametersAreTheDatabankConstants)
{
    struct Case {
        QvInt code;
        const char* constant;
    };
    for (const Case c : {Case{306, "MW"}, {326, "Pc"}, {416, "Tc"}, {439, "Vc"}}) {
        double values[6];
        QvInt status = 99;
        GETPARAMETER(&n, values, &status, &c.code);
        ASSERT_EQ(status, kQvOk);
        // Compared exactly: these constants are handed over without any unit conversion or
        // rounding.
        for (int i = 0; i < 6; ++i) EXPECT_EQ(values[i], bank.Find(testing::kComponents[i])->Constant(c.constant));
    }
    double vstd[6];
    QvInt status = 99;
    const QvInt standardVolume = 457, unknown = 999, tooMany = 7;
    GETPARAMETER(&n, vstd, &status, &standardVolume);
    // Code 457 is derived, not stored: for water it is the reciprocal of the liquid density at 60
    // F.
    EXPECT_NEAR(vstd[5], 1.0 / bank.Find("H2O")->Constant("rho_liq_60F"), 1e-15);
    GETPARAMETER(&n, vstd, &status, &unknown);
    EXPECT_EQ(status, kQvUnknownCode);
    // vstd has room for six values, so a request for seven has to be refused before anything is
    // written.
    GETPARAMETER(&tooMany, vstd, &status, &standardVolume);
    EXPECT_EQ(status, kQvBadArgument);
}

TEST_F(LibraryRun, OptionsResolveNamesAndReportTheUnknownOne)
{
    auto options = [&](const char* set, const char* henry, const char* chem, const char* water, QvInt mode) {
        QvInt status = 99, trueComps = 1, solubility = 7;
        // The four names are fixed-width fields padded with blanks, and their lengths follow by
        // value at the end, as Fortran passes character arguments. A field of blanks means no name
        // is given.
        PROPOPTIONS(indices, set, henry, chem, water, &trueComps, &solubility, &mode, &status, 8, 8, 8, 8);
        return status;
    };
    EXPECT_EQ(options("        ", "        ", "        ", "        ", 0), 0);
    EXPECT_EQ(indices[0], 1);
    EXPECT_EQ(options("RK-SOAVE", "        ", "        ", "        ", 1), 0);
    EXPECT_EQ(options("UNKNOWN ", "        ", "        ", "        ", 1), 1);
    EXPECT_EQ(options("IDEAL   ", "HC-1    ", "        ", "W1      ", 2), 0);
    EXPECT_EQ(indices[0], 3);
    EXPECT_EQ(indices[1], 1);
    EXPECT_EQ(indices[3], 1);
    EXPECT_EQ(indices[4], 1);
    EXPECT_EQ(indices[5], 4);  // solubility brought into 0..4
    // The status says which name could not be resolved: 1 for the set, 2 for henry, 3 for chem and
    // 5 for water. Each call has a single bad name, so the order of the checks does not matter.
    EXPECT_EQ(options("NOSET   ", "        ", "        ", "        ", 2), 1);
    EXPECT_EQ(options("PR      ", "NOHENRY ", "        ", "        ", 2), 2);
    EXPECT_EQ(options("PR      ", "        ", "NOCHEM  ", "        ", 2), 3);
    EXPECT_EQ(options("PR      ", "        ", "        ", "NOWATER ", 2), 5);
    EXPECT_EQ(options("PR      ", "        ", "        ", "        ", 9), kQvUnknownCode);
}

TEST(Cs2Int, PacksFourCharactersPerWordBlankPadded)
{
    // The third word keeps its -1 if the call writes only the words it counts.
    QvInt words[3] = {-1, -1, -1}, count = -1;
    const QvInt chars = 5;
    CS2INT(&chars, "S1   ", &count, words, 5);
    ASSERT_EQ(count, 2);
    // The first character goes into the lowest byte. Five characters need two words, and the
    // second is filled up with blanks.
    EXPECT_EQ(words[0], 'S' | ('1' << 8) | (' ' << 16) | (' ' << 24));
    EXPECT_EQ(words[1], ' ' | (' ' << 8) | (' ' << 16) | (' ' << 24));
    EXPECT_EQ(words[2], -1);
}

class Flashes : public LibraryRun {
protected:
    const double flows[6] = {0.4, 0.2, 0.2, 0.1, 0.1, 0.0};
    // The code decides what the pairs mean. 1 takes pressure and heat and gives temperature and
    // vapour fraction; 2 takes temperature and pressure and gives vapour fraction and enthalpy; 3
    // takes pressure and vapour fraction and gives temperature and enthalpy; 4 takes temperature
    // and heat and gives vapour fraction and pressure; 5 takes temperature and vapour fraction and
    // gives pressure and enthalpy. inletH matters where heat is given.
    QvInt Flash(QvInt code, double spec1, double spec2, double& r1, double& r2, double inletH = 0.0,
                QvInt phaseCode = 2, QvInt singlePhase = 1, const double* feed = nullptr)
    {
        QvInt status = 99, iterations = 30;
        const double tolerance = 1e-5;
        HCALCULATE(&n, feed ? feed : flows, &fixed, &fixed, &fixed, &code, &phaseCode, &singlePhase, indices, &spec1,
                   &spec2, &r1, &r2, &inletH, &fixed, &iterations, &tolerance, &status);
        return status;
    }
};

TEST_F(Flashes, EveryCodeReturnsTheStateOfTheTemperaturePressureFlash)
{
    double v = 0, h = 0;
    // This state is the reference: v and h from here feed the other codes, which must lead back to
    // 250 K and 2e6 Pa.
    ASSERT_EQ(Flash(2, 250.0, 2e6, v, h), kQvOk);
    EXPECT_NEAR(v, 0.40, 0.05);
    double t = 0, v1 = 0, p = 0, h3 = 0;
    ASSERT_EQ(Flash(1, 2e6, 1000.0, t, v1, h - 1000.0), kQvOk);  // inlet enthalpy + Q
    EXPECT_NEAR(t, 250.0, 1e-6);
    EXPECT_NEAR(v1, v, 1e-6);
    ASSERT_EQ(Flash(3, 2e6, v, t, h3), kQvOk);
    EXPECT_NEAR(t, 250.0, 1e-6);
    EXPECT_NEAR(h3, h, 1e-6 * std::abs(h));
    double v4 = 0;
    // With no heat added, the inlet enthalpy h is also the outlet enthalpy, so the pressure found
    // must be the one that gave h.
    ASSERT_EQ(Flash(4, 250.0, 0.0, v4, p, h), kQvOk);
    EXPECT_NEAR(p, 2e6, 1.0);
    ASSERT_EQ(Flash(5, 250.0, v, p, h3), kQvOk);
    EXPECT_NEAR(p, 2e6, 1e-6 * 2e6);
}

TEST_F(Flashes, FailuresAreReportedByStatusAndLeaveTheResults)
{
    // These marks must survive all the calls below; one check at the end covers them, since no
    // failed call may write.
    double r1 = 7.0, r2 = 8.0;
    const double zero[6] = {0, 0, 0, 0, 0, 0};
    // The total is still positive at 0.4, so it is the negative flow itself that must be refused.
    const double negative[6] = {0.5, -0.1, 0, 0, 0, 0};
    EXPECT_EQ(Flash(6, 250.0, 2e6, r1, r2), kQvUnknownCode);
    EXPECT_EQ(Flash(2, std::nan(""), 2e6, r1, r2), kQvBadArgument);
    EXPECT_EQ(Flash(2, 250.0, 2e6, r1, r2, 0.0, 2, 1, zero), kQvBadArgument);
    EXPECT_EQ(Flash(2, 250.0, 2e6, r1, r2, 0.0, 2, 1, negative), kQvBadArgument);
    // The pressure passes the range check, so the flash is tried and finds no saturation point: a
    // different status from a bad argument.
    EXPECT_EQ(Flash(3, 3e7, 0.0, r1, r2), kQvFlashFailed);  // above the cricondenbar
    EXPECT_EQ(r1, 7.0);
    EXPECT_EQ(r2, 8.0);
}

// Far outside the physical ranges a flash took time linear in the temperature
// (most of a minute at 1e10 K), an int overflowed in the ideal-gas integral
// above 2.1e11 K, and 1e300 K came back as a success: refused at once now.
TEST_F(Flashes, GivenValuesOutsideThePhysicalRangesAreRefusedAtOnce)
{
    struct Case {
        QvInt code;
        double spec1, spec2;
    };
    // Each row has one bad value: temperature too high, too low or negative, pressure zero or too
    // high, vapour fraction outside 0 to 1, or infinite heat.
    const Case cases[] = {{2, 1e10, 2e6},  {2, 3e11, 2e6}, {2, 1e300, 2e6},  {2, 0.5, 2e6},      {2, 250.0, 0.0},
                          {2, 250.0, 2e9}, {3, 2e6, 1.5},  {5, 250.0, -0.1}, {1, 2e6, INFINITY}, {4, -1.0, 0.0}};
    for (const Case& c : cases) {
        double r1 = 7.0, r2 = 8.0;
        EXPECT_EQ(Flash(c.code, c.spec1, c.spec2, r1, r2), kQvBadArgument)
            << c.code << " " << c.spec1 << " " << c.spec2;
        EXPECT_EQ(r1, 7.0);
    }
    QvInt status = 99, points = 1000000000, iterations = 30, noFlag = 0, propertyCount = 0;
    const double t1 = 250.0, t2 = 1e300, p = 2e6, v = 0.0, tolerance = 1e-5;
    const QvInt selectors[5] = {0, 0, 0, 0, 0};
    double t[16], pp[16], vv[16], h[16], properties[1];
    // Each pass has one fault: with 10 points the end temperature is 1e300, and with a billion
    // points both temperatures are a valid 250. The arrays hold 16 values, so the second must be
    // refused before any point is stored.
    for (QvInt asked : {QvInt{10}, points}) {
        QvInt count = asked;
        FLCURVE(&n, flows, &t1, &fixed, &fixed, &fixed, &fixed, &fixed, indices, &t1, asked == 10 ? &t2 : &t1, &p, &p,
                &noFlag, &v, &noFlag, &v, &count, &iterations, &tolerance, t, pp, vv, h, selectors, &propertyCount,
                properties, &status);
        EXPECT_EQ(status, kQvBadArgument) << asked;
    }
}

TEST_F(Flashes, FreeWaterFormsItsOwnPhaseAndOnePhaseRulesAreKept)
{
    const double wet[6] = {0.4, 0.2, 0.2, 0.1, 0.05, 0.05};
    double vDry = 0, vFree = 0, h = 0;
    ASSERT_EQ(Flash(2, 300.0, 2e6, vDry, h, 0.0, 2, 1, wet), kQvOk);
    // Only the phase code differs from the call above: 12 in place of 2 lets water separate as a
    // liquid of its own.
    ASSERT_EQ(Flash(2, 300.0, 2e6, vFree, h, 0.0, 12, 1, wet), kQvOk);
    EXPECT_GT(vFree, 0.0);
    EXPECT_LT(vFree, 0.95);  // about 0.05 of the feed stays as liquid water
    double v = 0;
    // The same state splits into two phases under code 2, with v about 0.40. Phase code 1 forces a
    // single phase, and the argument after it picks vapour (1) or liquid (2), so v is exactly 1 or
    // 0.
    ASSERT_EQ(Flash(2, 250.0, 2e6, v, h, 0.0, 1, 1), kQvOk);
    EXPECT_EQ(v, 1.0);
    ASSERT_EQ(Flash(2, 250.0, 2e6, v, h, 0.0, 1, 2), kQvOk);
    EXPECT_EQ(v, 0.0);
}

}  // namespace
}  // namespace qv::proplib
