// ExtractHeatExchanger: a two-stream exchanger (XCHG). After the general block
// routine has sent it as a plain unit, adds its sizing, the heat-transfer
// coefficient or film coefficients of its mode, the hot-side location, the
// thermosiphon column pressure, the stream pairs on the shell and tube side and
// its duty. An XCHG calculated by the rigorous rating program goes to the
// rigorous-exchanger handler as type TUBEXR.
#include <vector>

#include "block_types.h"
#include "columns/block_handler.h"
#include "qv/extract/block_info.h"
#include "qv/extract/sink.h"
#include "qv/platform/ascii.h"

namespace qv {
namespace {

// Phase pairs of the phase-dependent U values, in the order the client expects.
constexpr const char* kPhasePairs[] = {"L_L", "L_B", "L_V", "B_L", "B_B", "B_V", "V_L", "V_B", "V_V"};
constexpr int kFilmCoefficientCount = 3;

// Variables of one side's stream pairs.
struct ExchangerSide {
    const char* inlet;     // Output: inlet stream id
    const char* outlets;   // Input: one child per outlet stream id
    const char* outlet;    // Output: the outlet stream id when `outlets` has no children
    const char* sideText;  // value of the shell/tube-side put
    bool onTubeWhenHotOnTube;
};
constexpr ExchangerSide kSides[] = {
    {"HOTIN", "HOT_PHASE", "HOTOUT", "HOT", true},
    {"COLDIN", "COLD_PHASE", "COLDOUT", "COLD", false},
};

class HeatExchanger : BlockHandler {
public:
    HeatExchanger(CBlockInfo& blocks, const std::string& fullName) : BlockHandler(blocks, fullName) {}

    void Extract(const std::string& mode)
    {
        SendSizing(mode);
        const std::string hotSide = HotSide();
        if (tree_.Text(input_, "EXCH_TYPE") == "THERMOSIPHON") {
            const double pressure = tree_.NodeNumberAt(input_, "COLD_COL_PRS");
            if (pressure < kMissing && pressure != 0) sink::ColdColumnPressure(sink_, fullName_, pressure);
        }
        if (!output_ || !blocks_.HasInputs()) return;
        for (const ExchangerSide& side : kSides) SendStreamPairs(side, EqualsNoCase(hotSide, "TUBE"));
        const double duty = tree_.NodeNumberAt(output_, "HX_DUTY");
        if (duty != kMissing) sink::BlockDuty(sink_, fullName_, duty);
    }

private:
    // A positive constant U is sent as given; otherwise the U the simulator
    // calculated (HX_UAVD).
    void SendSizing(const std::string& mode)
    {
        const std::string programMode = tree_.Text(input_, "PROGRAM_MODE");
        std::string uOption;
        double heatValue = -kMissing;
        if (EqualsNoCase(mode, "SHORTCUT") || EqualsNoCase(mode, "DETAILED")) {
            uOption = tree_.Text(input_, "U_OPTION");
            if (uOption == "CONSTANT") heatValue = tree_.NodeNumberAt(input_, "U");
            if (uOption == "PHASE") {
                std::vector<double> values;
                for (const char* pair : kPhasePairs) values.push_back(tree_.NodeNumberAt(input_, pair));
                sink::SetPhaseUValues(sink_, fullName_, values);
            }
        } else if (EqualsNoCase(mode, "SHELLXR-RIG")) {
            sink::SetHotFilmCoefficients(sink_, fullName_, FilmCoefficients("FLM_H_PH"));
            sink::SetColdFilmCoefficients(sink_, fullName_, FilmCoefficients("FLM_C_PH"));
        }
        if (heatValue <= 0) heatValue = tree_.NodeNumberAt(output_, "HX_UAVD");
        sink::SetExchangerSizing(sink_, fullName_, mode, programMode, uOption, heatValue,
                                 tree_.NodeNumberAt(output_, "HX_NSHLS"), tree_.NodeNumberAt(output_, "HX_NSHLP"));
    }

    // The first three children by position; a missing one is sent as 1e35.
    std::vector<double> FilmCoefficients(const char* variable) const
    {
        ComPtr<ISimNode> node = tree_.FindNode(output_, variable);
        std::vector<double> values;
        for (int i = 0; i < kFilmCoefficientCount; ++i) values.push_back(tree_.NumberAt(node.Get(), i));
        return values;
    }

    // Where the simulator put the hot stream; when it does not say, the input
    // choice, which is then told to the client.
    std::string HotSide()
    {
        std::string hotSide = tree_.Text(output_, "U-HOT-SIDE");
        if (!hotSide.empty()) return hotSide;
        hotSide = tree_.Text(input_, "HSHELL_TUBE");
        sink::PutHotSideLocation(sink_, fullName_, hotSide);
        return hotSide;
    }

    void SendStreamPairs(const ExchangerSide& side, bool hotOnTube)
    {
        ComPtr<ISimNode> outlets = tree_.FindNode(input_, side.outlets);
        if (!outlets) return;
        const std::string inlet = StreamFullName(tree_.Text(output_, side.inlet));
        const bool onTube = hotOnTube == side.onTubeWhenHotOnTube;
        auto send = [&](const std::string& outletId) {
            const std::string outlet = StreamFullName(outletId);
            if (onTube) sink::TubeSideStream(sink_, fullName_, inlet, outlet, side.sideText);
            else sink::ShellSideStream(sink_, fullName_, inlet, outlet, side.sideText);
        };
        bool any = false;
        tree_.ForEachChild(outlets.Get(), [&](TreeChild& outlet) {
            send(outlet.name());
            any = true;
        });
        if (!any) send(tree_.Text(output_, side.outlet));
    }

    std::string StreamFullName(const std::string& streamId) const { return blocks_.StreamFullName(streamId); }
};

}  // namespace

int extract::ExtractHeatExchanger(CBlockInfo& blocks, const std::string& blockId, const std::string&)
{
    const std::string mode = blocks.tree().Text(blocks.inputNode(), "MODE");
    if (EqualsNoCase(mode, "TUBEXR-RIG")) return ExtractRigorousExchanger(blocks, blockId, "TUBEXR");
    std::string fullName;
    // Without the plain-unit registration there is no block to describe.
    if (!blocks.ExtractGeneralBlock(blockId, fullName, "XCHG", false, {})) return 1;
    HeatExchanger(blocks, fullName).Extract(mode);
    return 1;
}

}  // namespace qv
