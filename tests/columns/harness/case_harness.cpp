#include "case_harness.h"

#include "qv/extract/block_info.h"
#include "qv/simulator/standin.h"
#include "support/fixture_lines.h"
#include "support/standin_case.h"

namespace qv::test {

CaseHarness::CaseHarness(const std::string& caseText)
{
    session_ = std::make_unique<CQueryVireo>();
    ISimhost* raw = nullptr;
    sim::CreateSimulator(&raw);
    session_->connection.simhost = ComPtr<ISimhost>::Adopt(raw);
    ComPtr<sim::IVxwnStandIn> standIn = session_->connection.simhost.As<sim::IVxwnStandIn>(sim::IID_IVxwnStandIn);
    LoadCaseText(standIn.Get(), caseText, "case.vxw", loadErrors_);
    session_->connection.simhost->GetRootNode(session_->connection.rootNode.Receive());
    // Attached without a reference. The recorder is declared after the session and would be
    // destroyed first, so the destructor resets the session itself.
    session_->extractSink.Attach(&recorder_, false);
}

// The session goes first, while the log folder still exists.
CaseHarness::~CaseHarness() { session_.reset(); }

std::vector<std::string> CaseHarness::Extract(const std::string& blockId)
{
    {
        CBlockInfo blocks(ExtractionContextOf(*session_));
        if (!blockId.empty()) blocks.SetSingleBlockId(blockId);
        blocks.ExtractBlocks(false);
    }
    // Taking the records empties the recorder, so a second Extract returns its own calls only.
    return FixtureLines(recorder_.TakeRecords());
}

std::vector<std::string> CaseHarness::LogLines() const { return log_.LogLines(); }

long LiveSimulatorReferences() { return sim::LiveReferences(); }

}  // namespace qv::test
