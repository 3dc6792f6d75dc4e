// Block curve files: a free name in the case folder, names that would leave it,
// what the library receives (packed names, the stream-name table, the target
// program's flags) and the texts of its failure statuses.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "props_test_support.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

// A data-extraction object that answers the two questions the curve file asks:
// the target program and a block's hot-side location.
class AnsweringSink final : public IDispatch {
public:
    // Answers that Invoke reads through a pointer at each question, so a test may change them
    // between two calls of Write. Left alone, both stay empty.
    std::string targetProgram, hotSide;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override
    {
        if (!out) return E_POINTER;
        *out =
            IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) ? static_cast<IDispatch*>(this) : nullptr;
        // No reference is added for the pointer handed out, which is sound only because AddRef and
        // Release count nothing here.
        return *out ? S_OK : E_NOINTERFACE;
    }
    // Fixed counts: the sink is a plain member of the fixture, so no Release may ever delete it.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override
    {
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID dispid, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO*,
                                     UINT*) override
    {
        // 173 asks for the target program and 174 for the hot side. Another dispid still gets
        // S_OK, but its result is left untouched.
        const std::string* answer = dispid == 173 ? &targetProgram : dispid == 174 ? &hotSide : nullptr;
        if (answer && result) {
            result->vt = VT_BSTR;
            // By COM convention the receiver of the VARIANT frees this string, so the answer goes
            // out as a BSTR of its own and not as a pointer into the member.
            result->bstrVal = sys::ToBstr(*answer);
        }
        return S_OK;
    }
};

struct CurveFile {
    // Starts as a failure, so a result that was never filled cannot pass for S_OK.
    HRESULT hr = E_UNEXPECTED;
    std::string fileName;
};

class CurveFiles : public PropsTest {
protected:
    // Without a path the case becomes plant.vxw in the test's folder; with one the same case text
    // is written there, and its folder must already exist. The lines logged while opening are
    // fetched and dropped, so that a test looks at those of its own calls.
    void OpenWithAnswers(const std::string& casePath = "")
    {
        object = NewQueryVireo();
        if (!casePath.empty()) WriteTextFile(casePath, CaseText(ComponentLines()));
        const Bstr path(casePath.empty() ? WriteCase("plant.vxw", ComponentLines()) : casePath);
        ASSERT_EQ(object->InitQueryVireo(path.Get(), 0, &answers), S_OK);
        NewLogLines();
    }
    // names[0] is the name of the curve file and the rest are stream names, one per side. The list
    // may not be empty, and nPres and nPoints below have room for two sides, so at most three
    // names fit.
    CurveFile Write(const std::vector<std::string>& names, const std::string& blockType = "HEATER")
    {
        // Keeps the strings alive until doCurve has returned, as `texts` holds nothing but raw
        // pointers to them.
        std::vector<Bstr> owned;
        std::vector<BSTR> texts;  // the BSTRs of `owned`, one after the other
        for (const std::string& n : names) texts.push_back(owned.emplace_back(n).Get());
        // The blanks around the block name are deliberate: the first test expects them trimmed
        // before the name is packed.
        const Bstr block("  E-101 "), type(blockType), heater("COND"), pa(""), strip("");
        Bstr file;
        double tempHiLow[2] = {1e35, 1e35}, pressure[4] = {1e5, 1e5, 1e5, 1e5}, tempInOut[4] = {300, 350, 360, 320},
               presInOut[4] = {1e5, 1e5, 1e5, 1e5};
        LONG nPres[2] = {1, 3}, nPoints[2] = {10, 12};
        CurveFile out;
        // The count covers the streams without the file name: three names give 2 sides.
        out.hr = object->doCurve(block.Get(), type.Get(), heater.Get(), static_cast<LONG>(names.size() - 1), 0,
                                 pa.Get(), strip.Get(), 1, tempHiLow, nPres, pressure, nPoints, tempInOut, presInOut, 0,
                                 2.5e5, texts.data(), file.Receive());
        out.fileName = file.Text();
        return out;
    }
    AnsweringSink answers;
};

TEST_F(CurveFiles, TheFileGoesIntoTheCaseFolderUnderTheNameGiven)
{
    OpenWithAnswers();
    const CurveFile out = Write({"E-101", " S1", "LONGSTREAMNAME "});
    ASSERT_EQ(out.hr, S_OK);
    EXPECT_EQ(out.fileName, Path("E-101.psf"));
    EXPECT_TRUE(dialogs.shown.empty());
    const FakeLibraryScript::Psf& call = fake->psf;
    // The path is filled with blanks to whole words of four characters. A path of 21 characters
    // gets (4 - 1) % 4 = 3 blanks; one of 20 gets 4 % 4 = 0, which is why the outer remainder is
    // needed.
    EXPECT_EQ(call.path, Path("E-101.psf") + std::string((4 - Path("E-101.psf").size() % 4) % 4, ' '));
    EXPECT_EQ(call.block, "E-101   ") << "trimmed and packed at its own length";
    EXPECT_EQ(call.heater, "COND");
    EXPECT_EQ(call.pa, "");
    EXPECT_EQ(call.sideCount, 2);
    EXPECT_EQ(call.wordsPerName, 4) << "the longest trimmed name has 14 characters";
    // 14 characters need 4 words, so each row of the table is 16 characters wide and the short
    // name S1 is filled up with 14 blanks.
    EXPECT_EQ(call.streams, (std::vector<std::string>{"S1              ", "LONGSTREAMNAME  "}));
    EXPECT_EQ(call.nPres, (std::vector<QvInt>{1, 3}));
    EXPECT_EQ(call.nPoints, (std::vector<QvInt>{10, 12}));
    EXPECT_EQ(call.duty, 2.5e5);
}

TEST_F(CurveFiles, AnExistingFileIsReplacedUnlessItCannotBeWritten)
{
    OpenWithAnswers();
    WriteTextFile(Path("E-101.psf"), "old");
    // Held until the test ends, so the second Write below meets it as well.
    sys::ExclusiveHold held(Path("E-101.psf"));
    EXPECT_EQ(Write({"E-101", "S1"}).fileName, Path("E-101.psf")) << "another holder does not make it unusable";
    // The skip stands after the first check, so replacing a file is still tested for the
    // superuser, for whom mode 0444 would not stop a write.
    if (geteuid() == 0) GTEST_SKIP() << "read-only files are writable for the superuser";
    chmod(Path("E-101.psf").c_str(), 0444);
    WriteTextFile(Path("E-101_1.psf"), "old");
    chmod(Path("E-101_1.psf").c_str(), 0444);
    // E-101.psf and E-101_1.psf are both read-only by now, so the search has to go on to the
    // second number.
    EXPECT_EQ(Write({"E-101", "S1"}).fileName, Path("E-101_2.psf"));
}

// A NUL in the name would end it at "plant.vxw", and the curve file would be
// written over the case.
TEST_F(CurveFiles, ANameHoldingANulIsRefusedAndTheCaseKept)
{
    OpenWithAnswers();
    const std::string before = ReadText(Path("plant.vxw"));
    // The explicit length 10 covers the nine characters of plant.vxw and the NUL; a string built
    // from the literal alone would stop before it.
    EXPECT_EQ(Write({std::string("plant.vxw\0", 10), "S1"}).hr, E_INVALIDARG);
    EXPECT_TRUE(Logged("doCurve: the text of vPsfName holds a NUL character"));
    // An octal escape takes at most three digits, so this is S, NUL and the digit 1: three
    // characters.
    EXPECT_EQ(Write({"E-101", std::string("S\0001", 3)}).hr, E_INVALIDARG) << "a stream name as well";
    EXPECT_EQ(ReadText(Path("plant.vxw")), before);
    EXPECT_EQ(fake->calls["DOBLOCKPSF"], 0);
}

// Cutting the path at 256 characters would cut into the folder and write the
// file into a parent folder.
TEST_F(CurveFiles, APathTooLongIsRefusedNotCut)
{
    // 250 characters are still a valid name for one folder on the usual Linux file systems, while
    // the folder and "/E-101.psf" alone make 260, beyond the limit of 256.
    const std::string deep = Path(std::string(250, 'd'));
    fs::create_directories(deep);
    OpenWithAnswers(deep + "/plant.vxw");
    const CurveFile out = Write({"E-101", "S1"});
    EXPECT_EQ(out.hr, E_FAIL);
    EXPECT_EQ(out.fileName, "");
    EXPECT_TRUE(Logged("is longer than 256 characters"));
    EXPECT_EQ(fake->calls["DOBLOCKPSF"], 0);
    // Looks into the parent of the deep folder, where a path cut short would have put the file.
    for (const auto& entry : fs::directory_iterator(folder)) EXPECT_NE(entry.path().extension(), ".psf");
}

TEST_F(CurveFiles, ANameThatWouldLeaveTheCaseFolderIsRefused)
{
    OpenWithAnswers();
    // Both kinds of slash are refused, and so are two dots in a row inside a name: "a..b" would
    // stay in the folder and is refused all the same.
    for (const char* name : {"../E-101", "sub/E-101", "sub\\E-101", "..", "a..b"}) {
        EXPECT_EQ(Write({name, "S1"}).hr, E_INVALIDARG) << name;
        EXPECT_TRUE(Logged(std::string("Curve file name ") + name + " may not leave the case folder")) << name;
    }
    EXPECT_EQ(fake->calls["DOBLOCKPSF"], 0);
}

TEST_F(CurveFiles, TheTargetProgramDecidesTheFlags)
{
    struct Case {
        const char* program;
        const char* type;
        const char* hotSide;
        QvInt target, hotTube;
    };
    // The target flag needs a program name that begins with FANX in either case; FAN is too short.
    // With the flag set, XCHG has the hot side in the tubes only for TUBE, while HEATER gives 1
    // even for SHELL. Without it both flags are 0.
    const Case cases[] = {{"fanxpro", "xchg", "Shell", 1, 0},
                          {"FANX", "XCHG", "TUBE", 1, 1},
                          {"fanx", "HEATER", "SHELL", 1, 1},
                          {"OTHER", "XCHG", "SHELL", 0, 0},
                          {"FAN", "HEATER", "", 0, 0}};
    OpenWithAnswers();
    for (const Case& c : cases) {
        // Set after the case was opened with empty answers, so the flags come out right only if
        // doCurve asks the sink anew at each call.
        answers.targetProgram = c.program;
        answers.hotSide = c.hotSide;
        ASSERT_EQ(Write({"E-101", "S1"}, c.type).hr, S_OK);
        EXPECT_EQ(fake->psf.targetFlag, c.target) << c.program << " " << c.type;
        EXPECT_EQ(fake->psf.hotTubeFlag, c.hotTube) << c.program << " " << c.type;
    }
}

TEST_F(CurveFiles, AFailureStatusIsShownAndNoFileNameReturned)
{
    // -5 stands for a status without a text of its own: only the common ending is shown, with its
    // leading blank. The two blanks in the text for -7 belong to it too.
    const std::pair<QvInt, const char*> cases[] = {{-1, "Duty is 0. PSF is not generated!"},
                                                   {-7, "Both sides are cooled down.  PSF is not generated!"},
                                                   {-8, "Both sides are heated up. PSF is not generated!"},
                                                   {-5, " PSF is not generated!"}};
    OpenWithAnswers();
    for (const auto& [status, text] : cases) {
        fake->psfStatus = status;
        const CurveFile out = Write({"E-101", "S1"});
        EXPECT_EQ(out.hr, E_FAIL);
        EXPECT_EQ(out.fileName, "");
        // An assertion that ends the test, because back() on an empty list is undefined. The list
        // grows from case to case, so back() is the latest dialog.
        ASSERT_FALSE(dialogs.shown.empty());
        EXPECT_EQ(dialogs.shown.back().text, text);
        EXPECT_EQ(dialogs.shown.back().caption, "Generating PSF");
    }
}

TEST_F(CurveFiles, WithoutASimulatorNoFileIsWritten)
{
    // The object is created but never initialised, which gives -102 and not the E_FAIL of the
    // later failure.
    object = NewQueryVireo();
    EXPECT_EQ(Write({"E-101", "S1"}).hr, HRESULT{-102});
    EXPECT_TRUE(dialogs.shown.empty());
    // Set before opening, yet opening must still succeed: the failed start of the library shows
    // only in Write.
    fake->runStatus = -2;
    OpenWithAnswers();
    EXPECT_EQ(Write({"E-101", "S1"}).hr, E_FAIL) << "a library run that cannot start";
    EXPECT_EQ(fake->calls["DOBLOCKPSF"], 0);
}

TEST_F(CurveFiles, ASessionWithoutCaseFolderWritesNoFile)
{
    ComPtr<ISimhost> simulator = SpySimulator::Get().Create();
    ASSERT_TRUE(LoadCase(simulator.Get(), CaseText(ComponentLines()), Path("plant.vxw")));
    object = NewQueryVireo();
    // The session is given the bare file name without a folder, so doCurve has no place to put the
    // curve file.
    ASSERT_EQ(object->InitQueryVireoSimhostContext(simulator.Get(), &answers, Bstr("plant.vxw").Get(), 0), S_OK);
    EXPECT_EQ(Write({"E-101", "S1"}).hr, E_FAIL);
    EXPECT_TRUE(Logged("No case folder to write the curve file E-101 into"));
    EXPECT_EQ(fake->calls["DOBLOCKPSF"], 0);
    // Releases the object while the local simulator pointer still holds its reference; the
    // fixture's member would otherwise outlive that pointer.
    object.Reset();
}

}  // namespace
}  // namespace qv::test
