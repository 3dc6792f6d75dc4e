// What the calculation tests share: a session opened on a small case through
// IQueryVireo with the scripted property library (or the real one) as the
// installation's library, a private temporary folder for the run files and the
// error log, and conversions between SAFEARRAYs and vectors.
#pragma once

#include <string>
#include <vector>

#include "fake_library.h"
#include "qv/platform/bstr.h"
#include "qv/platform/safe_array.h"
#include "server_test_support.h"

namespace qv::test {

// One-dimensional arrays the tests hand in (lower bound 1).
struct Array {
    explicit Array(const std::vector<double>& values);
    explicit Array(const std::vector<int>& values);
    explicit Array(const std::vector<std::string>& values);
    SAFEARRAY** in() { return array.InOut(); }
    SafeArray array;
};
// The elements of an output array; "lbound" must be 1.
std::vector<double> Doubles(SAFEARRAY* array);

// Installation folders holding the two builds of the scripted library and the
// real one.
enum class Library { Fake, FakeWithoutOptions, Real };

// The ends of a curve: from 300 to 400 K at 1 bar unless told otherwise.
struct CurveEnds {
    double t1 = 300.0, t2 = 400.0, p1 = 1e5, p2 = 1e5;
    LONG lowFlag = 0;
    double lowFraction = 0.0;
    LONG highFlag = 0;
    double highFraction = 0.0;
};

class PropsTest : public ServerTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The library the next open loads (the full scripted one by default).
    void Use(Library library);
    // Writes `name` with the base case and `extra` lines and opens it.
    void OpenCase(const std::string& extra, const std::string& name = "plant.vxw");
    // Log lines written since the last call.
    std::vector<std::string> NewLogLines();
    bool Logged(const std::string& fragment);
    // The texts of the message boxes shown so far.
    std::vector<std::string> Messages() const;

    // ComputeStreamProp of a stream with `selectors`; `arrays` receives T, P, V,
    // H and the properties when given.
    HRESULT StreamCurve(const std::string& streamId, const std::vector<int>& selectors, LONG nPoints,
                        std::vector<std::vector<double>>* arrays = nullptr, const CurveEnds& ends = {});
    // A T-P flash of given mole fractions; the four state values in/out.
    HRESULT FlashFractions(const std::vector<double>& fractions, double state[4], LONG code = 2, double q = 0.0);
    // A calculation that needs nothing from the case: a T-P flash of an
    // equimolar fluid at 300 K and 1 bar.
    HRESULT AnyCalculation();

    std::string tempFolder;
    FakeLibraryScript* fake = nullptr;

private:
    std::size_t logSeen_ = 0;
    std::string savedTmpdir_;
};

// The base case's components CH4 and C2H6.
std::string ComponentLines();
// Stream S1 of the base case with its mole flows 0.01 and 0.03 kmol/s.
std::string StreamS1();

}  // namespace qv::test
