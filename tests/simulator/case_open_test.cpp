// Opening cases: the open request of OpenCaseSpec with its XML escapes, the
// backup forms, .vxwz archives unpacked into a fresh working folder (and the
// entries refused for leaving it), IPersistFile::Load, and a failed open that
// keeps the case already loaded.
#include <zip.h>

#include "sim_test_support.h"

namespace qv::sim::testing {
namespace {

// The smallest case these tests need. Its one block, B1, is what HasBlock looks for as the sign
// that a case is loaded.
constexpr const char* kPlant = "% qvcase 1\nSettings\\servertype = \"Local PC\"\nData\\Blocks\\B1 @type=HEATER\n";

bool HasBlock(Simulator& sim) { return static_cast<bool>(sim.Find("Data\\Blocks\\B1")); }

// OpenCaseSpec returns only a result code, so the tests read its message here; LoadCase hands back
// its message through a parameter instead.
std::string LastError(Simulator& sim)
{
    BSTR text = nullptr;
    sim.control->LastError(&text);
    return Take(text);
}

// Builds a zip archive of (entry name, content) pairs.
void WriteZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries)
{
    int error = 0;
    // Truncating matters because one test writes several archives to the same path, and entries of
    // the previous one must not remain.
    zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    // A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_NE(zip, nullptr);
    for (const auto& [name, content] : entries) {
        // libzip neither copies nor frees this buffer (the last argument is 0) and reads it only
        // in zip_close. The strings must live until then, which holds because the loop refers to
        // the caller's entries and not to copies.
        zip_source_t* source = zip_source_buffer(zip, content.data(), content.size(), 0);
        ASSERT_GE(zip_file_add(zip, name.c_str(), source, ZIP_FL_OVERWRITE), 0);
    }
    ASSERT_EQ(zip_close(zip), 0);
}

// The path goes in as it is, without escaping, so a path with XML special characters needs its
// request written by hand.
std::string OpenRequest(const std::string& element, const std::string& path)
{
    return "<Specifications><" + element + ">" + path + "</" + element + "></Specifications>";
}

TEST(CaseOpen, OpenRequestForDocumentsAndBackups)
{
    TempFolder dir;
    Simulator sim;
    for (const char* name : {"plant.vxw", "plant.bkp", "plant.vxrbkp", "plant.vxprop"}) {
        const std::string path = dir.Write(name, kPlant);
        // Closing first makes HasBlock below prove this open, and not the one of the previous
        // round.
        sim.host->CloseCase(Empty());
        // Every name containing "bkp" is asked for as an Archive, so plant.vxrbkp goes the same
        // way as plant.bkp.
        const std::string element = std::string(name).find("bkp") != std::string::npos ? "Archive" : "File";
        EXPECT_EQ(sim.host->OpenCaseSpec(BstrArg(OpenRequest(element, path))), S_OK) << name;
        EXPECT_TRUE(HasBlock(sim)) << name;
    }
    BSTR folder = nullptr;
    sim.control->WorkingFolder(&folder);
    // For a plain document the working folder is the folder the file lies in.
    EXPECT_EQ(Take(folder), dir.path());
}

TEST(CaseOpen, PathsWithXmlEscapesAndBareAmpersands)
{
    TempFolder dir;
    std::filesystem::create_directories(dir.path() + "/R&D <new>");
    const std::string path = dir.Write("R&D <new>/plant's.vxw", kPlant);
    // Mixes named escapes with the numeric &#62; for '>', and must decode to the folder "R&D
    // <new>" and the file "plant's.vxw".
    const std::string escaped = dir.path() + "/R&amp;D &lt;new&#62;/plant&apos;s.vxw";
    // "&D" starts no known escape and has to stay a plain '&', while the &lt; and &gt; after it
    // are still decoded.
    const std::string bare = dir.path() + "/R&D &lt;new&gt;/plant's.vxw";  // callers may not escape '&'
    for (const std::string& written : {escaped, bare}) {
        Simulator sim;
        // The blanks and line breaks around the elements are deliberate: they must not become part
        // of the path or spoil the request.
        const std::string xml = " <Specifications>\n  <File>" + written + "</File>\n</Specifications> ";
        EXPECT_EQ(sim.host->OpenCaseSpec(BstrArg(xml)), S_OK) << LastError(sim);
        EXPECT_TRUE(HasBlock(sim));
        // The call log keeps the request exactly as received, with escapes and outer blanks, and
        // not the decoded path.
        EXPECT_EQ(sim.Calls(), "{\"call\":\"OpenCaseSpec\",\"xml\":" + JsonString(xml) + "}\n");
    }
}

TEST(CaseOpen, MalformedRequestsAndMissingFilesFailAndKeepTheCase)
{
    TempFolder dir;
    Simulator sim;
    ASSERT_EQ(sim.Load("Data\\Blocks\\B1 @type=HEATER\n"), "");
    const std::string broken = dir.Write("broken.vxw", "% qvcase 1\nData\\X = 12x\n");
    struct Attempt {
        std::string xml;
        std::string error;
    };
    const Attempt attempts[] = {
        {"<File>/x.vxw</File>", "the open request is not a <Specifications> element"},
        {"<Specifications><Folder>/x</Folder></Specifications>",
         "the open request needs one <File> or <Archive> element holding a path"},
        {"<Specifications><File></File></Specifications>", "the open request names no file"},
        {OpenRequest("File", dir.path() + "/absent.vxw"), dir.path() + "/absent.vxw:0: cannot read the file"},
        {OpenRequest("File", broken), broken + ":2: malformed value '12x'"},
    };
    for (const Attempt& a : attempts) {
        EXPECT_NE(sim.host->OpenCaseSpec(BstrArg(a.xml)), S_OK) << a.xml;
        EXPECT_EQ(LastError(sim), a.error);
        // One simulator serves all the attempts, so the case has to survive every failure in turn.
        EXPECT_TRUE(HasBlock(sim)) << "the loaded case stays after " << a.xml;
    }
}

TEST(CaseOpen, ControlLoadCaseReportsEveryMalformedLine)
{
    TempFolder dir;
    const std::string path = dir.Write("bad.vxw", "% qvcase 1\nA = 1\nB = x\nC @nope\n");
    Simulator sim;
    BSTR error = nullptr;
    EXPECT_EQ(sim.control->LoadCase(BstrArg(path), &error), E_FAIL);
    // Reading goes on after the first bad line, and the messages are joined by a line break with
    // none at the end.
    EXPECT_EQ(Take(error), path + ":3: malformed value 'x'\n" + path + ":4: unknown attribute '@nope'");
    EXPECT_FALSE(sim.Find("A"));  // nothing of the refused document
}

TEST(CaseOpen, CompoundCaseUnpacksIntoAFreshWorkingFolder)
{
    TempFolder dir;
    // The upper-case extension checks that archives are recognised whatever the case of the
    // letters.
    const std::string archive = dir.path() + "/plant.VXWZ";
    WriteZip(archive, {{"plant.vxw", kPlant}, {"data/extra.dat", "payload"}, {"notes/", ""}});
    // Declared outside the inner block so that the path can still be checked once the simulator is
    // destroyed.
    std::string folder;
    {
        Simulator sim;
        ASSERT_EQ(sim.host->OpenCaseSpec(BstrArg(OpenRequest("File", archive))), S_OK) << LastError(sim);
        EXPECT_TRUE(HasBlock(sim));
        BSTR reported = nullptr;
        EXPECT_EQ(sim.control->WorkingFolder(&reported), S_OK);
        folder = Take(reported);
        // rfind with position 0 tests for a prefix: the unpack folder must lie under the temporary
        // path.
        EXPECT_EQ(folder.rfind(qv::sys::TempPath(), 0), 0u) << folder;
        EXPECT_NE(folder, dir.path());
        EXPECT_EQ(ReadFile(folder + "/data/extra.dat"), "payload");
        EXPECT_TRUE(std::filesystem::is_directory(folder + "/notes"));
    }
    EXPECT_FALSE(std::filesystem::exists(folder)) << "the unpack folder goes with the simulator";
}

TEST(CaseOpen, CompoundCaseWorkingFolderDirectiveWins)
{
    TempFolder dir;
    const std::string archive = dir.path() + "/plant.vxwz";
    // The directive inside the case replaces the unpack folder as the reported working folder.
    WriteZip(archive, {{"plant.vxw", std::string(kPlant) + "% working-folder /srv/cases\n"}});
    Simulator sim;
    qv::Bstr error;
    ASSERT_EQ(sim.control->LoadCase(BstrArg(archive), error.Receive()), S_OK) << error.Text();
    BSTR reported = nullptr;
    sim.control->WorkingFolder(&reported);
    EXPECT_EQ(Take(reported), "/srv/cases");
}

TEST(CaseOpen, ArchivesThatWouldEscapeOrHoldNoCaseAreRefused)
{
    TempFolder dir;
    // Serves both as the absolute entry name in the third case and as the file that must not
    // appear.
    const std::string outside = dir.path() + "/evil.txt";
    struct Bad {
        std::vector<std::pair<std::string, std::string>> entries;
        std::string reason;
    };
    // In "sub/../../evil.txt" the first ".." only cancels "sub", and the second leaves the folder,
    // so a check of the first part alone would miss it. The last two cases fix the other rule:
    // exactly one .vxw at the top level, where one in a subfolder doesn't count.
    const Bad bad[] = {
        {{{"plant.vxw", kPlant}, {"../evil.txt", "x"}},
         "archive entry '../evil.txt' lies outside the working folder; refused"},
        {{{"plant.vxw", kPlant}, {"sub/../../evil.txt", "x"}},
         "archive entry 'sub/../../evil.txt' lies outside the working folder; refused"},
        {{{"plant.vxw", kPlant}, {outside, "x"}},
         "archive entry '" + outside + "' lies outside the working folder; refused"},
        {{{"sub/plant.vxw", kPlant}}, "the archive holds no .vxw at its top level"},
        {{{"a.vxw", kPlant}, {"b.vxw", kPlant}}, "the archive holds more than one .vxw at its top level"},
    };
    for (const Bad& b : bad) {
        const std::string archive = dir.path() + "/case.vxwz";
        WriteZip(archive, b.entries);
        Simulator sim;
        BSTR error = nullptr;
        EXPECT_EQ(sim.control->LoadCase(BstrArg(archive), &error), E_FAIL);
        EXPECT_EQ(Take(error), archive + ":0: " + b.reason);
        EXPECT_FALSE(std::filesystem::exists(outside));
    }
    // The content would be a valid case, but the extension decides that it is read as an archive.
    const std::string notZip = dir.Write("text.vxwz", kPlant);
    Simulator sim;
    BSTR error = nullptr;
    EXPECT_EQ(sim.control->LoadCase(BstrArg(notZip), &error), E_FAIL);
    EXPECT_EQ(Take(error), notZip + ":0: not a readable zip archive");
}

TEST(CaseOpen, PersistFileLoadOpensTheCaseAndNamesIt)
{
    TempFolder dir;
    const std::string path = dir.Write("plant.vxw", kPlant);
    Simulator sim;
    ComPtr<IPersistFile> file = sim.host.As<IPersistFile>(IID_IPersistFile);
    ASSERT_TRUE(file);
    CLSID id{};
    file->GetClassID(&id);
    EXPECT_TRUE(IsEqualCLSID(id, CLSID_VxwnDocument));
    LPOLESTR current = nullptr;
    // Before any load there is no current file to name, and the call must fail.
    EXPECT_TRUE(FAILED(file->GetCurFile(&current)));
    const std::wstring wide = qv::sys::Widen(path);
    EXPECT_EQ(file->Load(wide.c_str(), STGM_READ), S_OK);
    EXPECT_TRUE(HasBlock(sim));
    ASSERT_EQ(file->GetCurFile(&current), S_OK);
    EXPECT_EQ(std::wstring(current), wide);
    // The string from GetCurFile belongs to the caller, who frees it with the COM task allocator
    // once it has been compared.
    CoTaskMemFree(current);
    // The log shows a single Load, so neither GetClassID nor GetCurFile is recorded, and the load
    // doesn't appear as an OpenCaseSpec.
    EXPECT_EQ(sim.Calls(), "{\"call\":\"Load\",\"path\":" + JsonString(path) + "}\n");
    EXPECT_TRUE(FAILED(file->Load(qv::sys::Widen(dir.path() + "/absent.vxw").c_str(), STGM_READ)));
}

}  // namespace
}  // namespace qv::sim::testing
