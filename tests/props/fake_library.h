// A scripted property library for the calculation tests: it exports the
// library's entry points, records what each call received and answers with the
// statuses and values a test sets. The module is built twice, once without
// PROPOPTIONS. A test loads it itself (keeping it loaded while sessions load and
// unload it) and reaches this script through QvFakeLibraryScript().
#pragma once

#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "qv/contracts/proplib_api.h"

namespace qv::test {

struct FakeFlash {
    double result1 = 0.0, result2 = 0.0;
    QvInt status = 0;
};

struct FakeLibraryScript {
    // ---- Answers -------------------------------------------------------------
    QvInt componentCount = 2;                         // flows recorded by FILLSTRINFO (it takes no count)
    QvInt runStatus = 0;                              // CALLSETJMP
    std::set<std::string> knownOptionSets;            // PROPOPTIONS mode 1
    QvInt setOptionsStatus = 0;                       // PROPOPTIONS mode 2
    std::map<QvInt, std::vector<double>> parameters;  // GETPARAMETER code -> values per component
    QvInt parameterStatus = 0;
    QvInt curveStatus = 0;           // FLCURVE
    QvInt curvePointsReturned = -1;  // -1: as many as asked for
    std::deque<FakeFlash> flashes;   // HCALCULATE, one per call; then `flash`
    FakeFlash flash;
    QvInt keepStatus = 0;  // FILLSTRINFO
    QvInt mixStatus = 0;   // MIXSTREAMS, MIXSTREAMBYID
    double mixTemperature = 0.0, mixVapourFraction = 0.0;
    std::vector<double> mixFractions;
    QvInt psfStatus = 0;  // DOBLOCKPSF

    // ---- Records ---------------------------------------------------------------
    std::map<std::string, int> calls;  // entry point name -> number of calls
    struct Run {
        std::string runName, pdfPath, workFolder, currentDirectory, path;
        QvInt versionCode = 0;
        bool printRoutineGiven = false;
    } run;
    struct Options {
        QvInt mode = -1;
        std::string optionSet, henrySet, chemistry, freeWater;
        QvInt trueComponents = 0, solubility = 0;
    };
    std::vector<Options> options;
    struct Fluid {
        std::vector<double> moleFlows;
        QvInt phaseCode = 0, singlePhase = 0, maxIterations = 0;
        double tolerance = 0.0;
        QvInt optionIndex = 0;  // first option index passed
    };
    struct Curve {
        Fluid fluid;
        double massFlow = 0.0, t1 = 0, t2 = 0, p1 = 0, p2 = 0, lowFraction = 0, highFraction = 0;
        QvInt lowFlag = 0, highFlag = 0, pointsAsked = 0, propertyCount = 0;
        std::vector<QvInt> selectors;
    };
    std::vector<Curve> curves;
    struct Flash {
        Fluid fluid;
        QvInt code = 0;
        double spec1 = 0, spec2 = 0, inletEnthalpy = 0;
    };
    std::vector<Flash> flashCalls;
    struct Kept {
        std::string id;  // unpacked, blanks kept
        Fluid fluid;
        double t = 0, p = 0, h = 0;
    };
    std::vector<Kept> kept;
    struct Mix {
        std::vector<std::string> ids;  // unpacked rows, blanks kept
        QvInt wordCount = 0;
        double h = 0, p = 0;
        QvInt phaseCode = 0, singlePhase = 0;
    };
    std::vector<Mix> mixes;
    struct Psf {
        std::string block, type, heater, pa, strip, path;
        std::vector<std::string> streams;
        QvInt wordsPerName = 0, sideCount = 0, targetFlag = -1, hotTubeFlag = -1;
        std::vector<QvInt> nPres, nPoints;
        double duty = 0;
    } psf;

    // Back to the defaults: every call succeeds, nothing recorded.
    void Reset() { *this = FakeLibraryScript{}; }
};

}  // namespace qv::test

// Exported by the fake module.
extern "C" qv::test::FakeLibraryScript* QvFakeLibraryScript();
