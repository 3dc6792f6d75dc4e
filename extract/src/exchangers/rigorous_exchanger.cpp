// ExtractRigorousExchanger: exchangers calculated by the rigorous rating
// program (TUBEXR, FANXR, and XCHG in mode TUBEXR-RIG). After the general block
// routine, sends the rating input file, each side's options and convergence,
// the program mode and design specification, the stream pairs (hot always on
// the tube side), the duty and the utility usage.
#include "block_types.h"
#include "columns/block_handler.h"
#include "qv/extract/block_info.h"
#include "qv/extract/sink.h"
#include "qv/platform/ascii.h"

namespace qv {
namespace {

// Input variables of one side of the exchanger.
struct RatingSide {
    const char* side;
    const char* saveStream;
    const char* saveCurve;
    const char* fouling;
    const char* film;
    const char* pressureFactor;
    const char* maxIterations;
    const char* tolerance;
};
constexpr RatingSide kRatingSides[] = {
    {"HOT", "SAV_HOT_STRM", "HSAVE_CURVE", "HOT_FOULING", "HOT_FILM", "HOT_PFACTOR", "1FMAXIT", "1FTOL"},
    {"COLD", "SAV_CLD_STRM", "CSAVE_CURVE", "COLD_FOULING", "COLD_FILM", "COLD_PFACTOR", "2FMAXIT", "2FTOL"},
};
constexpr std::int32_t kDefaultMaxIterations = 30;

// Design specifications (Input\SPEC in design mode); any other text is the duty.
enum SpecKind : std::int32_t { kHotOutletTemperature = 1, kColdOutletTemperature = 2, kDuty = 3 };
struct DesignSpec {
    const char* text;
    SpecKind kind;
    const char* resultVariable;  // Output variable holding the specified value; null: the duty
};
constexpr DesignSpec kDesignSpecs[] = {
    {"DUTY", kDuty, nullptr},
    {"T-HOT", kHotOutletTemperature, "HOT_TEMP"},
    {"T-COLD", kColdOutletTemperature, "COLD_TEMP"},
};

class RigorousExchanger : BlockHandler {
public:
    RigorousExchanger(CBlockInfo& blocks, const std::string& fullName) : BlockHandler(blocks, fullName) {}

    void Extract(const std::string& blockId)
    {
        if (blocks_.HasInputs()) SendOptions(blockId);
        if (blocks_.HasOutputs()) SendResults();
    }

private:
    // The save options are compared exactly, the file option ignoring case.
    bool IsNo(const char* variable) const { return tree_.Text(input_, variable) == "NO"; }

    void SendOptions(const std::string& blockId)
    {
        sink::SetRigorousInputFile(sink_, fullName_, tree_.Text(input_, "INPUT_FILE"),
                                   !EqualsNoCase(tree_.Text(input_, "CREATE_FILE"), "NO"),
                                   tree_.Text(input_, "XR_UNITS"));
        sink::SetBlockId(sink_, fullName_, blockId);
        std::int32_t maxIterations = kDefaultMaxIterations;
        for (const RatingSide& side : kRatingSides) {
            sink::SetRigorousSide(sink_, fullName_, side.side, !IsNo(side.saveStream), !IsNo(side.saveCurve),
                                  tree_.NodeNumberAt(input_, side.fouling), tree_.NodeNumberAt(input_, side.film),
                                  tree_.NodeNumberAt(input_, side.pressureFactor));
            if (&side == &kRatingSides[0]) SendDesignMode();
            // A side without its own limit keeps the one before it.
            if (ComPtr<ISimNode> limit = tree_.FindNode(input_, side.maxIterations))
                maxIterations = tree_.NodeInteger(limit.Get());
            sink::SetRigorousSideConvergence(sink_, fullName_, side.side, maxIterations,
                                             tree_.NodeNumberAt(input_, side.tolerance));
        }
    }

    void SendDesignMode()
    {
        isDesign_ = tree_.Text(input_, "PROGRAM_MODE") == "DESIGN";
        sink::SetRigorousDesignMode(sink_, fullName_, isDesign_ ? 1 : 0);
        if (!isDesign_) return;
        const std::string spec = tree_.Text(input_, "SPEC");
        for (const DesignSpec& candidate : kDesignSpecs)
            if (spec == candidate.text) spec_ = &candidate;
    }

    void SendResults()
    {
        auto stream = [&](const char* variable) { return blocks_.StreamFullName(tree_.Text(output_, variable)); };
        const double duty = tree_.NodeNumberAt(output_, "U-HEAT-DUTY");
        sink::TubeSideStream(sink_, fullName_, stream("HOTIN"), stream("HOTOUT"), "HOT");
        sink::ShellSideStream(sink_, fullName_, stream("COLDIN"), stream("COLDOUT"), "COLD");
        if (duty != kMissing) sink::BlockDuty(sink_, fullName_, duty);
        if (isDesign_) {
            const double value = spec_->resultVariable ? tree_.NodeNumberAt(output_, spec_->resultVariable) : duty;
            if (value < kMissing) sink::SetRigorousDesignSpec(sink_, fullName_, spec_->kind, value);
        }
        const std::string utility = tree_.Text(output_, "UTL_ID");
        if (!utility.empty())
            sink::AddUtilityUsage(sink_, utility, fullName_, duty, tree_.NodeNumberAt(output_, "UTL_USAGE"));
    }

    bool isDesign_ = false;
    const DesignSpec* spec_ = &kDesignSpecs[0];
};

}  // namespace

int extract::ExtractRigorousExchanger(CBlockInfo& blocks, const std::string& blockId, const std::string& blockType)
{
    std::string fullName;
    if (!blocks.ExtractGeneralBlock(blockId, fullName, blockType, false, {})) return 1;
    RigorousExchanger(blocks, fullName).Extract(blockId);
    return 1;
}

}  // namespace qv
