/*
 * Runs block extraction on a case given as text and returns what the recorder attached as the
 * session's sink has noted. The constructor points TMPDIR at a fresh folder, loads the text into a
 * simulator and fetches the root node. Extract can then be called, and LogLines reads the error
 * log. The destructor drops the session before it restores TMPDIR and deletes the folder.
 */
#include "case_harness.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "qv/extract/block_info.h"
#include "qv/platform/system.h"
#include "qv/simulator/standin.h"
#include "qv/tree/error_log.h"

namespace qv::test {

CaseHarness::CaseHarness(const std::string& caseText)
{
    // mkdtemp replaces the X characters in place, so it needs a writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "qv_columns_XXXXXX").string();
    if (mkdtemp(pattern.data())) logFolder_ = pattern;
    if (const char* old = std::getenv("TMPDIR")) savedTmpdir_ = old;
    setenv("TMPDIR", logFolder_.c_str(), 1);
    ResetErrorLog();
    session_ = std::make_unique<CQueryVireo>();
    ISimhost* raw = nullptr;
    sim::CreateSimulator(&raw);
    session_->simhost = ComPtr<ISimhost>::Adopt(raw);
    ComPtr<sim::IVxwnStandIn> standIn = session_->simhost.As<sim::IVxwnStandIn>(sim::IID_IVxwnStandIn);
    BSTR text = sys::ToBstr(caseText);
    BSTR source = sys::ToBstr("case.vxw");
    BSTR errors = nullptr;
    if (!standIn || FAILED(standIn->LoadCaseText(text, source, &errors)))
        loadErrors_ = errors ? sys::FromBstr(errors) : "no stand-in";
    SysFreeString(text);
    SysFreeString(source);
    SysFreeString(errors);
    session_->simhost->GetRootNode(session_->rootNode.Receive());
    session_->extractSink.Attach(&recorder_, false);
}

CaseHarness::~CaseHarness()
{
    session_.reset();
    ResetErrorLog();
    if (savedTmpdir_.empty()) unsetenv("TMPDIR");
    else setenv("TMPDIR", savedTmpdir_.c_str(), 1);
    std::error_code ignored;
    if (!logFolder_.empty()) std::filesystem::remove_all(logFolder_, ignored);
}

std::vector<std::string> CaseHarness::Extract(const std::string& blockId)
{
    {
        // The inner scope destroys the extractor before the recorder's lines are taken.
        CBlockInfo blocks(*session_);
        if (!blockId.empty()) blocks.SetSingleBlockId(blockId);
        blocks.ExtractBlocks(false);
    }
    return recorder_.Take();
}

std::vector<std::string> CaseHarness::LogLines() const
{
    std::vector<std::string> lines;
    std::ifstream log(ErrorLogPath());
    for (std::string line; std::getline(log, line);) lines.push_back(line);
    return lines;
}

long LiveSimulatorReferences() { return sim::LiveReferences(); }

}  // namespace qv::test
