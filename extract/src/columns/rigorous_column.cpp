// ExtractRigorousColumn: one rigorous single-column block (TRAYCOL, EXTRACT,
// CRUDECOL). Sends the column header, the column, the thermosyphon reboiler
// (TRAYCOL), the side-stripper reboiler usages, every stage with the utility
// that serves it, the decanters and the pumparounds, then hands the block to
// the general block routine in staged mode for its streams and strippers.
#include <cstdint>
#include <optional>

#include "columns/column_common.h"
#include "columns/decimal.h"
#include "qv/extract/sink.h"
#include "qv/platform/ascii.h"
#include "qv/tree/column_variables.h"

namespace qv {
namespace {

// Outlet conditions of a thermosyphon reboiler, tried in this order.
struct OutletCondition {
    const char* variable;
    const char* text;
};
constexpr OutletCondition kOutletConditions[] = {
    {"TH_TEMP", "Outlet temperature specified"},
    {"TH_DELT", "Temperature change specified"},
    {"TH_VFRAC", "Outlet vapor fraction specified"},
};

class RigorousColumn : ColumnBlock {
public:
    RigorousColumn(CBlockInfo& blocks, const std::string& blockId, const std::string& blockType)
        : ColumnBlock(blocks, blockId, blockType)
    {}

    bool Extract()
    {
        if (!FindNodes(false)) return false;
        SendHeader();
        if (EqualsNoCase(blockType_, "TRAYCOL")) SendThermosyphonReboiler();
        CollectUtilityUsages();
        ReadStageProfiles();
        SendStages();
        SendDecanters();
        SendPumparounds();
        std::string generalName;
        blocks_.ExtractGeneralBlock(blockId_, generalName, blockType_, true, {nstage_});
        return true;
    }

private:
    void SendHeader()
    {
        nstage_ = std::max(reader_.Integer(input_, Var("NSTAGE")), 0);
        order_ = ReadStageOrder(reader_, input_, blockType_);
        const double condDuty = reader_.Number(output_, "COND_DUTY");
        const double rebDuty = reader_.Number(output_, "REB_DUTY");
        std::int32_t condCurves = 0, rebCurves = 0;
        if (!Tubewise() && subobjects_) {
            condCurves = reader_.Count(subobjects_.Get(), "Condenser Hcurves");
            rebCurves = reader_.Count(subobjects_.Get(), "Reboiler Hcurves");
        }
        sink::AddColumnBlock(session_, fullName_, blockType_, 1, 0, order_);
        sink::SetBlockId(session_, fullName_, blockId_);
        sink::AddColumn(session_, fullName_, 1, nstage_, condCurves, rebCurves, condDuty, rebDuty);
    }

    // Sent for every TRAYCOL block; only a thermosyphon reboiler has values.
    void SendThermosyphonReboiler()
    {
        sink::ThermosyphonReboiler reboiler;
        reboiler.blockName = fullName_;
        reboiler.reboilerType = reader_.Text(input_, "REBOILER");
        reboiler.flowSpecification = "Flow is not specified";
        if (EqualsNoCase(reboiler.reboilerType, "THERMOSYPHON")) {
            const std::string option = reader_.Text(input_, "OPT_TH_REB");
            if (option.find("FLOW") != std::string::npos) reboiler.flowSpecification = FlowSpecification();
            if (option.find("OUTLET") != std::string::npos) ReadOutletCondition(reboiler);
            reboiler.massFlow = session_.NodeNumberAt("TH_MASSFLOW", output_);
            reboiler.moleFlow = session_.NodeNumberAt("TH_MOLEFLOW", output_);
            reboiler.standardVolumeFlow = session_.NodeNumberAt("TH_STDVFLOW", output_);
            reboiler.outletPressure = session_.NodeNumberAt("TH_PRES_OUT", output_);
            reboiler.outletTemperature = session_.NodeNumberAt("TH_TEMP_OUT", output_);
            reboiler.outletVapourFraction = session_.NodeNumberAt("TH_VFRAC_OUT", output_);
        }
        sink::SetThermosyphonReboiler(session_, reboiler);
    }

    std::string FlowSpecification() const
    {
        switch (session_.NodeUnitCategory("TH_FLOW", input_)) {
            case kMassFlowCategory:
                return "Mass flow specified";
            case 11:
                return "Mole flow specified";
            default:
                return "Standard volume flow specified";
        }
    }

    void ReadOutletCondition(sink::ThermosyphonReboiler& reboiler) const
    {
        reboiler.outletSpecification = "No outlet condition is specified";
        for (const OutletCondition& condition : kOutletConditions) {
            reboiler.specValue = session_.NodeNumberAt(condition.variable, input_);
            if (reboiler.specValue < kMissing) {
                reboiler.outletSpecification = condition.text;
                return;
            }
        }
    }

    // ---- Utility usages ------------------------------------------------------
    void CollectUtilityUsages()
    {
        const StageEnds ends(order_, nstage_);
        AddEndUsage("COND_UTIL", "COND_USAGE", kCondenser, ends.top);
        AddEndUsage("REB_UTIL", "REB_USAGE", kReboiler, ends.bottom);
        if (!Tubewise()) AddStageUsages(ends);
        AddPumparoundUsages();
        AddStripperUsages();
        AddDecanterUsages();
    }

    void AddEndUsage(const char* utilityVar, const char* usageVar, UsageLocation location, std::int32_t stage)
    {
        const std::string utility = reader_.Text(output_, utilityVar);
        if (utility.empty()) return;
        if (Tubewise() && session_.NodeUnitCategory(usageVar, output_) != kMassFlowCategory) return;
        ComPtr<ISimNode> usageNode = reader_.Find(output_, usageVar);
        const double usage = session_.NodeNumber(usageNode.Get());
        if (usageNode && IsPositiveUsage(usage)) usages_.Add(utility, fullName_, location, 1, stage, -1, "", usage);
    }

    void AddStageUsages(const StageEnds& ends)
    {
        ComPtr<ISimNode> node = reader_.Find(output_, "UTL_STGUSG");
        ForEachUtilityUsage(reader_, node.Get(), false,
                            [&](const std::string& utility, std::int32_t, const std::string& name, double usage) {
                                std::optional<std::int32_t> stage = ParseDecimal(name);
                                if (stage && IsPresentUsage(usage))
                                    usages_.Add(utility, fullName_, ends.LocationOf(*stage), 1, *stage, -1, "", usage);
                            });
    }

    void AddPumparoundUsages()
    {
        ComPtr<ISimNode> node = reader_.Find(output_, "UTL_PAUSG");
        ComPtr<ISimNode> drawStages = reader_.Find(output_, Var("PASOURCE"));
        ForEachUtilityUsage(reader_, node.Get(), Tubewise(),
                            [&](const std::string& utility, std::int32_t, const std::string& pumparound, double usage) {
                                if (!IsPresentUsage(usage)) return;
                                ComPtr<ISimNode> draw = ChildNamedNoCase(session_, drawStages.Get(), pumparound);
                                const std::int32_t stage = draw ? session_.NodeInteger(draw.Get()) : -1;
                                usages_.Add(utility, fullName_, kPumparound, 1, stage, -1, pumparound, usage);
                            });
    }

    // A side stripper's reboiler is column 2, 3, ... in the order of the
    // stripper list (ST_NSTAGE), the order in which the strippers are sent.
    // These usages are reported at once: no stage of the main column carries them.
    void AddStripperUsages()
    {
        ComPtr<ISimNode> node = reader_.Find(output_, "UTL_STRUSG");
        ComPtr<ISimNode> strippers = reader_.Find(input_, "ST_NSTAGE");
        ForEachUtilityUsage(
            reader_, node.Get(), Tubewise(),
            [&](const std::string& utility, std::int32_t entry, const std::string& stripperId, double usage) {
                if (!IsPresentUsage(usage)) return;
                const std::int32_t column = StripperColumn(strippers.Get(), stripperId, entry);
                ComPtr<ISimNode> stages = reader_.Find(strippers.Get(), stripperId);
                const std::int32_t stage = order_ == kBottomUp ? 1 : stages ? session_.NodeInteger(stages.Get()) : -1;
                usages_.Add(utility, fullName_, kReboiler, column, stage, -1, "", usage);
                CColumnUtilityUsage record;
                record.utilityId = utility;
                record.usage = usage;
                SendColumnUtilityUsage(blocks_, record, fullName_, column, stage, -1, "", kReboiler, kMissing);
            });
    }

    // Position of the stripper in the stripper list plus 2; when the list does
    // not name it, its position below the utility plus 2.
    std::int32_t StripperColumn(ISimNode* strippers, const std::string& stripperId, std::int32_t entry) const
    {
        std::int32_t column = entry + 2;
        bool found = false;
        ForEachChild(session_, strippers, [&](std::int32_t position, const std::string& name, ISimNode*) {
            if (!found && name == stripperId) {
                column = position + 2;
                found = true;
            }
        });
        return column;
    }

    void AddDecanterUsages()
    {
        ComPtr<ISimNode> node = reader_.Find(output_, "UTL_DECUSG");
        ForEachUtilityUsage(reader_, node.Get(), false,
                            [&](const std::string& utility, std::int32_t, const std::string& name, double usage) {
                                std::optional<std::int32_t> stage = ParseDecimal(name);
                                if (stage && IsPresentUsage(usage))
                                    usages_.Add(utility, fullName_, kDecanter, 1, *stage, -1, "", usage);
                            });
    }

    // ---- Stages --------------------------------------------------------------
    void ReadStageProfiles()
    {
        auto profile = [&](const std::string& variable) {
            return StageProfile(reader_, reader_.Find(output_, variable).Get(), nstage_);
        };
        pressure_ = profile(Var("STAGEPRES"));
        temperature_ = profile(Var("STAGETEMP"));
        duty_ = profile(Var("STAGEDUTY"));
        liquidFlow_ = profile("LIQ_FLOW_MS");
        vapourFlow_ = profile("VAP_FLOW_MS");
    }

    void SendStages()
    {
        for (std::int32_t k = 1; k <= nstage_; ++k) {
            sink::AddStage(session_, fullName_, 1, k, pressure_.At(k), temperature_.At(k), duty_.At(k));
            sink::SetStageFlows(session_, fullName_, 1, k, vapourFlow_.At(k), liquidFlow_.At(k));
            ReportStageUtility(blocks_, usages_, fullName_, 1, k, nstage_, duty_.At(k));
        }
    }

    // ---- Decanters -------------------------------------------------------------
    // Each child of Subobjects\Decanters names a decanter by its stage; its
    // values sit below the decanter variables under that name. A decanter whose
    // name is not a stage number is skipped.
    void SendDecanters()
    {
        ComPtr<ISimNode> decanters = reader_.Find(subobjects_.Get(), "Decanters");
        ForEachChild(session_, decanters.Get(), [&](std::int32_t, const std::string& name, ISimNode*) {
            if (std::optional<std::int32_t> stage = ParseDecimal(name)) SendDecanter(name, *stage);
        });
    }

    void SendDecanter(const std::string& name, std::int32_t stage)
    {
        const double temperature = reader_.Number(output_, Var("DEC_TEMP") + "\\" + name);
        const double duty = reader_.Number(output_, Var("DEC_DUTY") + "\\" + name);
        const double flow = reader_.Number(output_, Var("DEC_FLOW") + "\\" + name);
        bool returnSent = false;
        for (const char* returnVar : {"DEC_L1RET", "DEC_L2RET"}) {
            ComPtr<ISimNode> returns = reader_.Find(input_, Var(returnVar) + "\\" + name);
            ForEachChild(session_, returns.Get(), [&](std::int32_t, const std::string& returnName, ISimNode*) {
                std::optional<std::int32_t> returnStage = ParseDecimal(returnName);
                if (!returnStage) return;
                sink::AddDecanter(session_, fullName_, 1, *returnStage, stage, temperature, duty, flow);
                returnSent = true;
            });
        }
        // Without return stages the liquid returns to the stage below.
        const std::int32_t below = stage < INT32_MAX ? stage + 1 : stage;
        if (!returnSent) sink::AddDecanter(session_, fullName_, 1, below, stage, temperature, duty, flow);
        const UsageLookup found = usages_.FindByStageAndLocation(1, stage, kDecanter);
        if (found.Found()) SendColumnUtilityUsage(blocks_, found.record, fullName_, 1, stage, -1, "", kDecanter, duty);
    }

    // ---- Pumparounds -----------------------------------------------------------
    // The pumparound variables hold one child per pumparound, in the same order.
    void SendPumparounds()
    {
        ComPtr<ISimNode> returns = reader_.Find(output_, Var("PADEST"));
        ComPtr<ISimNode> duties = reader_.Find(output_, Var("PADUTY"));
        ComPtr<ISimNode> temperatures = reader_.Find(output_, Var("PATEMP"));
        ComPtr<ISimNode> flows = reader_.Find(output_, Var("PAMOLEFLOW"));
        ComPtr<ISimNode> pressures = reader_.Find(output_, Var("PAPRES"));
        ComPtr<ISimNode> phases = reader_.Find(input_, Var("PADRAW_PHASE"));
        ComPtr<ISimNode> curves = Tubewise() ? nullptr : reader_.Find(subobjects_.Get(), "Pumparounds");
        ComPtr<ISimNode> draws = reader_.Find(output_, Var("PASOURCE"));
        ForEachChild(session_, draws.Get(), [&](std::int32_t i, const std::string& id, ISimNode* draw) {
            sink::Pumparound pumparound;
            pumparound.blockName = fullName_;
            pumparound.pumparoundId = id;
            pumparound.drawStage = session_.NodeInteger(draw);
            pumparound.returnStage = reader_.IntegerAt(returns.Get(), i);
            pumparound.duty = reader_.NumberAt(duties.Get(), i);
            pumparound.moleFlow = reader_.NumberAt(flows.Get(), i);
            pumparound.pressure = reader_.NumberAt(pressures.Get(), i);
            pumparound.drawPhase = reader_.TextAt(phases.Get(), i);
            pumparound.temperatureChange =
                TemperatureChange(pumparound.drawStage, reader_.NumberAt(temperatures.Get(), i));
            pumparound.curveCount = reader_.Count(reader_.ChildAt(curves.Get(), i).Get(), "Hcurves");
            const UsageLookup found = usages_.FindByPumparound(1, id);
            pumparound.utilityId = found.record.utilityId;
            sink::AddPumparound(session_, pumparound);
            if (found.Found())
                SendColumnUtilityUsage(blocks_, found.record, fullName_, 1, pumparound.drawStage, -1, id, kPumparound,
                                       pumparound.duty);
        });
    }

    // Draw-stage temperature minus return temperature; missing (1e35) when the
    // return temperature is missing or the draw stage is not a stage of the
    // column, rather than a number made from the missing marker.
    double TemperatureChange(std::int32_t drawStage, double returnTemperature) const
    {
        if (!temperature_.Covers(drawStage) || returnTemperature >= kMissing) return kMissing;
        return temperature_.At(drawStage) - returnTemperature;
    }

    std::int32_t nstage_ = 0;
    StageProfile pressure_, temperature_, duty_, liquidFlow_, vapourFlow_;
};

}  // namespace

int CBlockInfo::ExtractRigorousColumn(const std::string& blockId, const std::string& blockType)
{
    return RigorousColumn(*this, blockId, blockType).Extract() ? 1 : 0;
}

}  // namespace qv
