/*
 * Gives each test a private temporary folder, names one build of the property library as the
 * installed one, and turns plain vectors into the arrays the interface takes. SetUp prepares the
 * folder and the log before it selects the scripted library; a test may then call Use again, but
 * only an open that follows sees the change. OpenCase and Logged both advance the same log
 * position through NewLogLines, so each log line is reported once. The calculation helpers pass
 * their arguments to the session object and return its HRESULT unchecked, leaving the verdict to
 * the test.
 */
#include "props_test_support.h"

#include <stdlib.h>

#include <filesystem>

#include "qv/platform/bstr.h"
#include "qv/platform/system.h"
#include "qv/tree/error_log.h"

namespace qv::test {
namespace {

// Element i of `values` at index i + 1; a BSTR element is stored as a copy.
template <class Element, class Value, class Convert>
SafeArray NewArray(VARTYPE type, const std::vector<Value>& values, Convert element)
{
    // An empty vector gives an array with bounds 1 to 0, so the loop below stores nothing.
    SafeArray array = SafeArray::Adopt(SafeArrayCreateVector(type, 1, static_cast<ULONG>(values.size())));
    for (LONG i = 0; i < static_cast<LONG>(values.size()); ++i) {
        LONG index = i + 1;
        Element value = element(values[static_cast<std::size_t>(i)]);
        SafeArrayPutElement(array.Get(), &index, &value);
    }
    return array;
}

const char* StageOf(Library library)
{
    switch (library) {
        case Library::Fake:
            return QV_FAKE_STAGE;
        case Library::FakeWithoutOptions:
            return QV_FAKE_NOOPT_STAGE;
        case Library::Real:
            return QV_STAGE_DIR;
    }
    return QV_FAKE_STAGE;
}

// The script of a build of the scripted library; the module stays loaded for
// the whole test program so that its script outlives every session.
FakeLibraryScript* ScriptOf(const char* stage)
{
    HMODULE module = sys::LoadModule(std::string(stage) + "/xeq/tarselintpropcomp.so");
    // Looking the entry up by name avoids linking against the library; a build without it yields a
    // null script.
    auto script = reinterpret_cast<FakeLibraryScript* (*)()>(sys::ModuleSymbol(module, "QvFakeLibraryScript"));
    return script ? script() : nullptr;
}

}  // namespace

Array::Array(const std::vector<double>& values) : array(NewArray<double>(VT_R8, values, [](double v) { return v; })) {}
Array::Array(const std::vector<int>& values) : array(NewArray<LONG>(VT_I4, values, [](int v) { return LONG{v}; })) {}
Array::Array(const std::vector<std::string>& values)
{
    // SafeArrayPutElement takes the BSTR itself rather than the address of a variable holding it,
    // so NewArray, which passes &value, does not fit here.
    array = SafeArray::Adopt(SafeArrayCreateVector(VT_BSTR, 1, static_cast<ULONG>(values.size())));
    for (LONG i = 0; i < static_cast<LONG>(values.size()); ++i) {
        LONG index = i + 1;
        SafeArrayPutElement(array.Get(), &index, Bstr(values[static_cast<std::size_t>(i)]).Get());  // stores a copy
    }
}

std::vector<double> Doubles(SAFEARRAY* array)
{
    std::vector<double> values;
    if (!array) {
        // A non-fatal failure, because ASSERT macros cannot be used in a function that returns a
        // value; the test goes on with an empty vector.
        ADD_FAILURE() << "no array returned";
        return values;
    }
    // With these starting values the loop runs zero times if the bounds cannot be read.
    LONG lower = 0, upper = -1;
    SafeArrayGetLBound(array, 1, &lower);
    SafeArrayGetUBound(array, 1, &upper);
    EXPECT_EQ(lower, 1);
    for (LONG i = lower; i <= upper; ++i) {
        double v = 0;
        SafeArrayGetElement(array, &i, &v);
        values.push_back(v);
    }
    return values;
}

std::string ComponentLines()
{
    return "Data\\Components\\Specifications\\Input\\TYPE\\CH4 = \"CONV\"\n"
           "Data\\Components\\Specifications\\Input\\TYPE\\C2H6 = \"CONV\"\n";
}

std::string StreamS1()
{
    return "Data\\Streams\\S1\\Input\\TEMP\\MIXED = 300.0\n"
           "Data\\Streams\\S1\\Output\\STR_MAIN\\MOLEFLOW\\MIXED\\CH4 = 0.01\n"
           "Data\\Streams\\S1\\Output\\STR_MAIN\\MOLEFLOW\\MIXED\\C2H6 = 0.03\n";
}

void PropsTest::SetUp()
{
    // The base fixture goes first because `folder` is used right after it.
    ServerTest::SetUp();
    tempFolder = folder + "/tmp/";
    std::filesystem::create_directories(tempFolder);
    // Read before the variable is overwritten, so that TearDown can put it back.
    savedTmpdir_ = sys::GetEnv("TMPDIR");
    sys::SetEnv("TMPDIR", tempFolder);
    sys::SetEnv("QVARNEX_DATA", std::string(QV_STAGE_DIR) + "/data");  // the stand-in's component data
    ResetErrorLog();
    Use(Library::Fake);
}

void PropsTest::TearDown()
{
    ServerTest::TearDown();
    // An empty saved text stands for a variable that was not set, so it is removed instead of
    // being set to nothing.
    if (savedTmpdir_.empty()) unsetenv("TMPDIR");
    else sys::SetEnv("TMPDIR", savedTmpdir_);
    ResetErrorLog();
}

void PropsTest::Use(Library library)
{
    SetMachineText("SOFTWARE\\Quorvan\\Varnex\\38.0\\varnex", "vxtop", StageOf(library));
    // The real library has no script, so `fake` is null after Use(Library::Real) and must not be
    // dereferenced.
    fake = library == Library::Real ? nullptr : ScriptOf(StageOf(library));
    // The script outlives a single test, so settings from an earlier one would otherwise carry
    // over.
    if (fake) fake->Reset();
}

void PropsTest::OpenCase(const std::string& extra, const std::string& name)
{
    // A failed assertion leaves only this function; the calling test continues with its next
    // statement.
    ASSERT_EQ(Open(WriteCase(name, ComponentLines() + extra)), S_OK);
    // Drops what opening the case logged, so that a later Logged looks only at what the test
    // itself caused.
    NewLogLines();
}

std::vector<std::string> PropsTest::NewLogLines()
{
    std::vector<std::string> lines = LogLines();
    // With 8 lines seen and 3 now in the log, the position goes back to 0 and all 3 count as new.
    if (lines.size() < logSeen_) logSeen_ = 0;  // the log started afresh
    std::vector<std::string> added(lines.begin() + static_cast<std::ptrdiff_t>(logSeen_), lines.end());
    logSeen_ = lines.size();
    return added;
}

// Uses up all the new lines, matching or not: a second call for another fragment of the same batch
// returns false.
bool PropsTest::Logged(const std::string& fragment)
{
    for (const std::string& line : NewLogLines())
        if (line.find(fragment) != std::string::npos) return true;
    return false;
}

std::vector<std::string> PropsTest::Messages() const
{
    std::vector<std::string> texts;
    for (const auto& shown : dialogs.shown) texts.push_back(shown.text);
    return texts;
}

HRESULT PropsTest::StreamCurve(const std::string& streamId, const std::vector<int>& selectors, LONG nPoints,
                               std::vector<std::vector<double>>* arrays, const CurveEnds& e)
{
    Array propCalc(selectors);
    SafeArray t, p, v, h, props;
    HRESULT hr = object->ComputeStreamProp(Bstr(streamId).Get(), e.t1, e.t2, e.p1, e.p2, e.lowFlag, e.lowFraction,
                                           e.highFlag, e.highFraction, nPoints, t.Receive(), p.Receive(), v.Receive(),
                                           h.Receive(), propCalc.in(), props.Receive());
    // Arrays that were not returned are skipped, so the positions 0 to 4 stand for T, P, V, H and
    // properties only when none is missing.
    for (const SafeArray* out : {&t, &p, &v, &h, &props})
        if (arrays && *out) arrays->push_back(Doubles(out->Get()));
    return hr;
}

// `state` holds temperature, pressure, vapour fraction and enthalpy in that order; `code` decides
// which of them are given and which are filled in.
HRESULT PropsTest::FlashFractions(const std::vector<double>& fractions, double state[4], LONG code, double q)
{
    Array in(fractions);
    return object->FlashWithMoleFrac(in.in(), &state[0], &state[1], &state[2], &state[3], q, code);
}

HRESULT PropsTest::AnyCalculation()
{
    double state[4] = {300.0, 1e5, 0.0, 0.0};
    return FlashFractions({0.5, 0.5}, state);
}

}  // namespace qv::test
