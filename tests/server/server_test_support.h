// What the server tests share: a temporary folder and registry per test, the
// installation keys, scripted message boxes and folder browser, a recording
// data-extraction object, small case documents, the error log and a running
// simulator entered in the running object table.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "qv/platform/com_ptr.h"
#include "qv/platform/registry.h"
#include "qv/platform/system.h"
#include "qvarnex/query_vireo.h"
#include "recording_sink.h"
#include "spy_simulator.h"
#include "support/text_files.h"

namespace qv::test {

// The props tests' name for the shared WriteText.
inline void WriteTextFile(const std::string& path, const std::string& text) { WriteText(path, text); }
// A case document: the header, a local server type, a time stamp and `extra` lines.
std::string CaseText(const std::string& extra = "");
// Writes a .vxwz archive holding `text` as `innerName`.
bool WriteCompoundCase(const std::string& path, const std::string& innerName, const std::string& text);
// A text value of HKEY_LOCAL_MACHINE or HKEY_CLASSES_ROOT ("" when absent).
void SetMachineText(const std::string& key, const std::string& name, const std::string& value);
std::string ClassesText(const std::string& key, const char* name = nullptr);
bool ClassesKeyExists(const std::string& key);
// Every line of the error log in the current temporary folder.
std::vector<std::string> LogLines();

// Message boxes shown, answered in turn from `answers` (then OK); the folder
// browser answers from `folders` (then cancelled).
struct DialogScript {
    DialogScript();
    ~DialogScript();
    std::vector<sys::MessageBoxRequest> shown;
    std::deque<sys::MessageAnswer> answers;
    std::deque<std::string> folders;
    int browsed = 0;
};

// A simulator entered in the running object table under a path, as when the
// user already has the case open.
class RunningSimulator {
public:
    RunningSimulator(ComPtr<ISimhost> simulator, const std::string& path);
    ~RunningSimulator();
    RunningSimulator(const RunningSimulator&) = delete;
    RunningSimulator& operator=(const RunningSimulator&) = delete;
    bool registered() const { return cookie_ != 0; }

private:
    ComPtr<ISimhost> simulator_;
    DWORD cookie_ = 0;
};

// Loads a case text into a stand-in; on failure the test fails with the error text.
bool LoadCase(ISimhost* simulator, const std::string& text, const std::string& sourceName);
// What a stand-in was asked: one JSON line per state-changing call.
std::string TakeRecordedCalls(ISimhost* simulator);
bool IsVisible(ISimhost* simulator);

// Every test: its own folder and registry (vxtop = the staged installation,
// mmtop = <folder>/install), the spy simulator registered, dialogs scripted, a
// recording sink. At the end the object and every simulator are released and
// no node or list of the stand-in may be left alive.
class ServerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    ComPtr<qvarnex::IQueryVireo> NewQueryVireo() const;
    std::string Path(const std::string& name) const { return folder + "/" + name; }
    // Writes a case file into the test folder and returns its path.
    std::string WriteCase(const std::string& name, const std::string& extra = "") const;
    HRESULT Open(const std::string& path, LONG isFromTubewise = 0);

    std::string folder;
    std::string installFolder;
    ComPtr<qvarnex::IQueryVireo> object;
    qvclient::RecordingSink sink;
    DialogScript dialogs;
};

}  // namespace qv::test
