// ExtractRigorousColumn: one rigorous single-column block (TRAYCOL, EXTRACT,
// CRUDECOL). Sends the column header, the column, the thermosyphon reboiler
// (TRAYCOL), the side-stripper reboiler usages, every stage with the utility
// that serves it, the decanters and the pumparounds, then hands the block to
// the general block routine in staged mode for its streams and strippers.
#include <cstdint>
#include <optional>

#include "block_types.h"
#include "columns/column_common.h"
#include "columns/decimal.h"
#include "qv/extract/sink.h"
#include "qv/platform/ascii.h"
#include "qv/tree/column_variables.h"

namespace qv {
namespace {

// Outlet conditions of a thermosyphon reboiler, tried in this order.
struct OutletCondition {
    // Name looked up below the Input node. The value found there is both the test for this
    // condition and the number that is sent.
    const char* variable;
    // Sent unchanged as the outlet specification when the variable above has a value.
    const char* text;
};
// The order decides the outcome: the search stops at the first variable that has a value, so
// moving an entry changes what is reported for a reboiler with several of them filled in.
constexpr OutletCondition kOutletConditions[] = {
    {"TH_TEMP", "Outlet temperature specified"},
    {"TH_DELT", "Temperature change specified"},
    {"TH_VFRAC", "Outlet vapor fraction specified"},
};

// Holds the state of one block for one run: `nstage_` and `order_` from the header, the usages,
// and the stage profiles. The steps read what earlier steps left in these members, so an object
// serves a single Extract call.
class RigorousColumn : ColumnBlock {
public:
    RigorousColumn(CBlockInfo& blocks, const std::string& blockId, const std::string& blockType)
        : ColumnBlock(blocks, blockId, blockType)
    {}

    // The order of the calls matters. SendHeader sets the stage count and stage order that the
    // usages and profiles depend on; the usages must be complete before stages, decanters and
    // pumparounds look theirs up; the profiles must be read before SendStages and before the
    // pumparound temperature change.
    bool Extract()
    {
        // The only way to fail. It comes before the first sink call here, so a block without its
        // nodes returns false before a header has gone out.
        if (!FindNodes(false)) return false;
        SendHeader();
        if (EqualsNoCase(blockType_, "TRAYCOL")) SendThermosyphonReboiler();
        CollectUtilityUsages();
        ReadStageProfiles();
        SendStages();
        SendDecanters();
        SendPumparounds();
        std::string generalName;
        // The stage count goes along, so this call has to follow SendHeader. `generalName` is only
        // there to fill the parameter; nothing here reads it afterwards.
        blocks_.ExtractGeneralBlock(blockId_, generalName, blockType_, true, {nstage_});
        return true;
    }

private:
    void SendHeader()
    {
        // A negative count becomes 0, which makes the stage loop run zero times instead of passing
        // a negative size to the profiles and the sink.
        nstage_ = std::max(tree_.Integer(input_, Var("NSTAGE")), 0);
        order_ = ReadStageOrder(tree_, input_, blockType_);
        const double condDuty = tree_.Number(output_, "COND_DUTY");
        const double rebDuty = tree_.Number(output_, "REB_DUTY");
        std::int32_t condCurves = 0, rebCurves = 0;
        // Both curve counts stay 0 for a tubewise column and for a block without a Subobjects
        // node.
        if (!Tubewise() && subobjects_) {
            condCurves = tree_.Count(subobjects_.Get(), "Condenser Hcurves");
            rebCurves = tree_.Count(subobjects_.Get(), "Reboiler Hcurves");
        }
        // One column is announced here although side strippers are numbered from 2: this routine
        // sends the main column as column 1 and leaves the strippers to the general block routine.
        sink::AddColumnBlock(sink_, fullName_, blockType_, 1, 0, order_);
        sink::SetBlockId(sink_, fullName_, blockId_);
        sink::AddColumn(sink_, fullName_, 1, nstage_, condCurves, rebCurves, condDuty, rebDuty);
    }

    // Sent for every TRAYCOL block; only a thermosyphon reboiler has values.
    void SendThermosyphonReboiler()
    {
        sink::ThermosyphonReboiler reboiler;
        reboiler.blockName = fullName_;
        reboiler.reboilerType = tree_.Text(input_, "REBOILER");
        // Default text, replaced only when the option below mentions a flow. Reboilers of another
        // type are sent with it too.
        reboiler.flowSpecification = "Flow is not specified";
        if (EqualsNoCase(reboiler.reboilerType, "THERMOSYPHON")) {
            const std::string option = tree_.Text(input_, "OPT_TH_REB");
            // Both tests look for a part of the option text, so an option containing FLOW as well
            // as OUTLET fills both specifications. Unlike the reboiler type, the option is matched
            // with case.
            if (option.find("FLOW") != std::string::npos) reboiler.flowSpecification = FlowSpecification();
            if (option.find("OUTLET") != std::string::npos) ReadOutletCondition(reboiler);
            // The calculated results are read for every thermosyphon reboiler, whichever
            // quantities the option says were specified.
            reboiler.massFlow = tree_.NodeNumberAt(output_, "TH_MASSFLOW");
            reboiler.moleFlow = tree_.NodeNumberAt(output_, "TH_MOLEFLOW");
            reboiler.standardVolumeFlow = tree_.NodeNumberAt(output_, "TH_STDVFLOW");
            reboiler.outletPressure = tree_.NodeNumberAt(output_, "TH_PRES_OUT");
            reboiler.outletTemperature = tree_.NodeNumberAt(output_, "TH_TEMP_OUT");
            reboiler.outletVapourFraction = tree_.NodeNumberAt(output_, "TH_VFRAC_OUT");
        }
        sink::SetThermosyphonReboiler(sink_, reboiler);
    }

    // TH_FLOW is a single variable for all flow bases, so the unit category of its node tells
    // which basis was entered. Any category other than mass or mole flow is reported as standard
    // volume.
    std::string FlowSpecification() const
    {
        switch (tree_.NodeUnitCategory(input_, "TH_FLOW")) {
            case kMassFlowCategory:
                return "Mass flow specified";
            case kMoleFlowCategory:
                return "Mole flow specified";
            default:
                return "Standard volume flow specified";
        }
    }

    // Takes the first condition whose value lies below the missing marker. With TH_TEMP missing
    // and TH_DELT at 15, `specValue` becomes 15, the text is "Temperature change specified", and
    // TH_VFRAC is not read.
    void ReadOutletCondition(sink::ThermosyphonReboiler& reboiler) const
    {
        // Stays in place when the loop finds no value; `specValue` then holds what was read for
        // the last variable, not a usable number.
        reboiler.outletSpecification = "No outlet condition is specified";
        for (const OutletCondition& condition : kOutletConditions) {
            reboiler.specValue = tree_.NodeNumberAt(input_, condition.variable);
            if (reboiler.specValue < kMissing) {
                reboiler.outletSpecification = condition.text;
                return;
            }
        }
    }

    // ---- Utility usages ------------------------------------------------------
    void CollectUtilityUsages()
    {
        // Needs `order_` and `nstage_` from SendHeader, because which stage number is the
        // condenser end and which the reboiler end depends on both.
        const StageEnds ends(order_, nstage_);
        AddEndUsage("COND_UTIL", "COND_USAGE", kCondenser, ends.top);
        AddEndUsage("REB_UTIL", "REB_USAGE", kReboiler, ends.bottom);
        if (!Tubewise()) AddStageUsages(ends);
        AddPumparoundUsages();
        AddStripperUsages();
        AddDecanterUsages();
    }

    // Records the utility of one column end. Nothing is added when no utility is named, when the
    // usage node is absent or when the usage is not positive.
    void AddEndUsage(const char* utilityVar, const char* usageVar, UsageLocation location, std::int32_t stage)
    {
        const std::string utility = tree_.Text(output_, utilityVar);
        if (utility.empty()) return;
        // For a tubewise column the usage counts only if its unit is a mass flow; a value in
        // another unit is dropped, not converted.
        if (Tubewise() && tree_.NodeUnitCategory(output_, usageVar) != kMassFlowCategory) return;
        ComPtr<ISimNode> usageNode = tree_.FindNode(output_, usageVar);
        const double usage = tree_.NodeNumber(usageNode.Get());
        if (usageNode && IsPositiveUsage(usage))
            usages_.Add({.utilityId = utility,
                         .blockName = fullName_,
                         .location = location,
                         .columnNo = 1,
                         .stage = stage,
                         .usage = usage});
    }

    // The entries below each utility are named by stage number. "12" is recorded for stage 12,
    // while a name such as "12A" is not a whole decimal number and is skipped.
    void AddStageUsages(const StageEnds& ends)
    {
        ComPtr<ISimNode> node = tree_.FindNode(output_, "UTL_STGUSG");
        ForEachUtilityUsage(tree_, node.Get(), false,
                            [&](const std::string& utility, std::int32_t, const std::string& name, double usage) {
                                std::optional<std::int32_t> stage = ParseDecimal(name);
                                if (stage && IsPresentUsage(usage))
                                    usages_.Add({.utilityId = utility,
                                                 .blockName = fullName_,
                                                 .location = ends.LocationOf(*stage),
                                                 .columnNo = 1,
                                                 .stage = *stage,
                                                 .usage = usage});
                            });
    }

    void AddPumparoundUsages()
    {
        ComPtr<ISimNode> node = tree_.FindNode(output_, "UTL_PAUSG");
        ComPtr<ISimNode> drawStages = tree_.FindNode(output_, Var("PASOURCE"));
        ForEachUtilityUsage(tree_, node.Get(), Tubewise(),
                            [&](const std::string& utility, std::int32_t, const std::string& pumparound, double usage) {
                                if (!IsPresentUsage(usage)) return;
                                ComPtr<ISimNode> draw = tree_.ChildNamedNoCase(drawStages.Get(), pumparound);
                                // A pumparound without a draw entry is still recorded, with stage
                                // -1. SendPumparounds looks usages up by pumparound id, not by
                                // stage, so the record can still be found.
                                const std::int32_t stage = draw ? tree_.NodeInteger(draw.Get()) : -1;
                                usages_.Add({.utilityId = utility,
                                             .blockName = fullName_,
                                             .location = kPumparound,
                                             .columnNo = 1,
                                             .stage = stage,
                                             .pumparoundId = pumparound,
                                             .usage = usage});
                            });
    }

    // A side stripper's reboiler is column 2, 3, ... in the order of the
    // stripper list (ST_NSTAGE), the order in which the strippers are sent.
    // These usages are reported at once: no stage of the main column carries them.
    void AddStripperUsages()
    {
        ComPtr<ISimNode> node = tree_.FindNode(output_, "UTL_STRUSG");
        ComPtr<ISimNode> strippers = tree_.FindNode(input_, "ST_NSTAGE");
        ForEachUtilityUsage(
            tree_, node.Get(), Tubewise(),
            [&](const std::string& utility, std::int32_t entry, const std::string& stripperId, double usage) {
                if (!IsPresentUsage(usage)) return;
                // `entry`, the position below the utility, is only the fallback; the position in
                // the stripper list has priority because it matches the numbering of the
                // strippers.
                const std::int32_t column = StripperColumn(strippers.Get(), stripperId, entry);
                ComPtr<ISimNode> stages = tree_.FindNode(strippers.Get(), stripperId);
                // The reboiler sits on the stripper's bottom stage: stage 1 when stages count from
                // the bottom, otherwise the number held in its ST_NSTAGE entry. An entry of 4
                // gives stage 4; a stripper without an entry gives -1.
                const std::int32_t stage = order_ == kBottomUp ? 1 : stages ? tree_.NodeInteger(stages.Get()) : -1;
                const CColumnUtilityUsage reboiler{.utilityId = utility,
                                                   .blockName = fullName_,
                                                   .location = kReboiler,
                                                   .columnNo = column,
                                                   .stage = stage,
                                                   .usage = usage};
                usages_.Add(reboiler);
                // The last argument is the duty in the decanter and pumparound calls; no duty is
                // read for a stripper reboiler, so the missing marker is passed.
                SendColumnUtilityUsage(blocks_, reboiler, fullName_,
                                       {.column = column, .stage = stage, .location = kReboiler}, kMissing);
            });
    }

    // Position of the stripper in the stripper list plus 2; when the list does
    // not name it, its position below the utility plus 2.
    std::int32_t StripperColumn(ISimNode* strippers, const std::string& stripperId, std::int32_t entry) const
    {
        // Positions start at 0 and column 1 is the main column, hence the 2. With strippers S-1,
        // S-2 and S-3 in the list, S-2 has position 1 and becomes column 3.
        std::int32_t column = entry + 2;
        tree_.ForEachChild(strippers, [&](TreeChild& stripper) {
            // Returning true moves on to the next child; false ends the search at the match. Names
            // are compared with case.
            if (stripper.name() != stripperId) return true;
            column = stripper.position() + 2;
            return false;
        });
        return column;
    }

    // Stores each usage under the decanter's stage and the decanter location, the same pair
    // SendDecanter searches with. A change to either key must be made in both places.
    void AddDecanterUsages()
    {
        ComPtr<ISimNode> node = tree_.FindNode(output_, "UTL_DECUSG");
        ForEachUtilityUsage(tree_, node.Get(), false,
                            [&](const std::string& utility, std::int32_t, const std::string& name, double usage) {
                                std::optional<std::int32_t> stage = ParseDecimal(name);
                                if (stage && IsPresentUsage(usage))
                                    usages_.Add({.utilityId = utility,
                                                 .blockName = fullName_,
                                                 .location = kDecanter,
                                                 .columnNo = 1,
                                                 .stage = *stage,
                                                 .usage = usage});
                            });
    }

    // ---- Stages --------------------------------------------------------------
    void ReadStageProfiles()
    {
        // The temporary node pointer lives until the end of the return statement, so the raw
        // pointer is valid while the StageProfile is constructed.
        auto profile = [&](const std::string& variable) {
            return StageProfile(tree_, tree_.FindNode(output_, variable).Get(), nstage_);
        };
        pressure_ = profile(Var("STAGEPRES"));
        // Used twice: for the stage records and, in TemperatureChange, for the draw stage of each
        // pumparound.
        temperature_ = profile(Var("STAGETEMP"));
        duty_ = profile(Var("STAGEDUTY"));
        liquidFlow_ = profile("LIQ_FLOW_MS");
        vapourFlow_ = profile("VAP_FLOW_MS");
    }

    void SendStages()
    {
        // Stage numbers start at 1 and include `nstage_`; the profiles are asked with the same
        // numbers, without an offset.
        for (std::int32_t k = 1; k <= nstage_; ++k) {
            sink::AddStage(sink_, fullName_, 1, k, pressure_.At(k), temperature_.At(k), duty_.At(k));
            // Vapour comes before liquid in this call, the reverse of the order in which the
            // profiles are read and declared.
            sink::SetStageFlows(sink_, fullName_, 1, k, vapourFlow_.At(k), liquidFlow_.At(k));
            ReportStageUtility(blocks_, usages_, fullName_, 1, k, nstage_, duty_.At(k));
        }
    }

    // ---- Decanters -------------------------------------------------------------
    // Each child of Subobjects\Decanters names a decanter by its stage; its
    // values sit below the decanter variables under that name. A decanter whose
    // name is not a stage number is skipped.
    void SendDecanters()
    {
        ComPtr<ISimNode> decanters = tree_.FindNode(subobjects_.Get(), "Decanters");
        tree_.ForEachChild(decanters.Get(), [&](TreeChild& decanter) {
            // Both forms of the name are passed on. The text is needed for the tree paths and the
            // number for the sink: a decanter named "03" is stage 3, but its values are found
            // under "03".
            if (std::optional<std::int32_t> stage = ParseDecimal(decanter.name()))
                SendDecanter(decanter.name(), *stage);
        });
    }

    // Sends one record per return stage, each repeating the decanter's temperature, duty and flow.
    // A decanter on stage 1 with return entries "2" and "4" gives two records; a receiver must not
    // add up their duties.
    void SendDecanter(const std::string& name, std::int32_t stage)
    {
        const double temperature = tree_.Number(output_, Var("DEC_TEMP") + "\\" + name);
        const double duty = tree_.Number(output_, Var("DEC_DUTY") + "\\" + name);
        const double flow = tree_.Number(output_, Var("DEC_FLOW") + "\\" + name);
        bool returnSent = false;
        for (const char* returnVar : {"DEC_L1RET", "DEC_L2RET"}) {
            ComPtr<ISimNode> returns = tree_.FindNode(input_, Var(returnVar) + "\\" + name);
            tree_.ForEachChild(returns.Get(), [&](TreeChild& returnEntry) {
                std::optional<std::int32_t> returnStage = ParseDecimal(returnEntry.name());
                // An entry that is not a number does not count as a return, so a decanter with
                // only such entries still gets the default record below.
                if (!returnStage) return;
                sink::AddDecanter(sink_, fullName_, 1, *returnStage, stage, temperature, duty, flow);
                returnSent = true;
            });
        }
        // Without return stages the liquid returns to the stage below.
        const std::int32_t below = stage < INT32_MAX ? stage + 1 : stage;
        // For a decanter on stage 1 this sends return stage 2. At the largest 32-bit value the
        // stage itself is used, since adding one would overflow.
        if (!returnSent) sink::AddDecanter(sink_, fullName_, 1, below, stage, temperature, duty, flow);
        // The location is part of the search because a stage can have a utility of its own besides
        // the decanter's. The usage goes out once per decanter, however many return stages it has.
        const UsageLookup found = usages_.FindByStageAndLocation(1, stage, kDecanter);
        if (found.Found())
            SendColumnUtilityUsage(blocks_, found.record, fullName_,
                                   {.column = 1, .stage = stage, .location = kDecanter}, duty);
    }

    // ---- Pumparounds -----------------------------------------------------------
    // The pumparound variables hold one child per pumparound, in the same order.
    void SendPumparounds()
    {
        ComPtr<ISimNode> returns = tree_.FindNode(output_, Var("PADEST"));
        ComPtr<ISimNode> duties = tree_.FindNode(output_, Var("PADUTY"));
        ComPtr<ISimNode> temperatures = tree_.FindNode(output_, Var("PATEMP"));
        ComPtr<ISimNode> flows = tree_.FindNode(output_, Var("PAMOLEFLOW"));
        ComPtr<ISimNode> pressures = tree_.FindNode(output_, Var("PAPRES"));
        ComPtr<ISimNode> phases = tree_.FindNode(input_, Var("PADRAW_PHASE"));
        // Left null for a tubewise column, as with the condenser and reboiler curves in the
        // header.
        ComPtr<ISimNode> curves = Tubewise() ? nullptr : tree_.FindNode(subobjects_.Get(), "Pumparounds");
        ComPtr<ISimNode> draws = tree_.FindNode(output_, Var("PASOURCE"));
        tree_.ForEachChild(draws.Get(), [&](TreeChild& draw) {
            if (!draw.node()) return;
            // The position comes from the tree and not from a counter, so a draw skipped for lack
            // of a node does not shift the later pumparounds against their duties, flows and
            // pressures.
            const std::int32_t i = draw.position();
            const std::string& id = draw.name();
            sink::Pumparound pumparound;
            pumparound.blockName = fullName_;
            pumparound.pumparoundId = id;
            pumparound.drawStage = tree_.NodeInteger(draw.node());
            pumparound.returnStage = tree_.IntegerAt(returns.Get(), i);
            pumparound.duty = tree_.NumberAt(duties.Get(), i);
            pumparound.moleFlow = tree_.NumberAt(flows.Get(), i);
            pumparound.pressure = tree_.NumberAt(pressures.Get(), i);
            pumparound.drawPhase = tree_.TextAt(phases.Get(), i);
            // The PATEMP value is the return temperature, not a difference; the conversion needs
            // the stage temperatures read earlier.
            pumparound.temperatureChange =
                TemperatureChange(pumparound.drawStage, tree_.NumberAt(temperatures.Get(), i));
            pumparound.curveCount = tree_.Count(tree_.ChildAt(curves.Get(), i).Get(), "Hcurves");
            const UsageLookup found = usages_.FindByPumparound(1, id);
            pumparound.utilityId = found.record.utilityId;
            // The pumparound record is sent whether or not a usage was found, and before the usage
            // that refers to it.
            sink::AddPumparound(sink_, pumparound);
            if (found.Found())
                SendColumnUtilityUsage(
                    blocks_, found.record, fullName_,
                    {.column = 1, .stage = pumparound.drawStage, .pumparoundId = id, .location = kPumparound},
                    pumparound.duty);
        });
    }

    // Draw-stage temperature minus return temperature; missing (1e35) when the
    // return temperature is missing or the draw stage is not a stage of the
    // column, rather than a number made from the missing marker.
    double TemperatureChange(std::int32_t drawStage, double returnTemperature) const
    {
        // Covers has to be tested before At is called with the draw stage, which comes straight
        // from the tree and may lie outside the column.
        if (!temperature_.Covers(drawStage) || returnTemperature >= kMissing) return kMissing;
        // Positive when the pumparound is cooled: a draw stage at 180 and a return at 120 give 60.
        return temperature_.At(drawStage) - returnTemperature;
    }

    // Stage count of the main column, 0 until SendHeader has run and never negative after it.
    std::int32_t nstage_ = 0;
    // Filled by ReadStageProfiles and addressed by stage number, starting at 1.
    StageProfile pressure_, temperature_, duty_, liquidFlow_, vapourFlow_;
};

}  // namespace

int extract::ExtractRigorousColumn(CBlockInfo& blocks, const std::string& blockId, const std::string& blockType)
{
    // The object is a temporary, so usages and profiles of one block cannot reach the next. The
    // result is 1 when the block's nodes were found and 0 otherwise.
    return RigorousColumn(blocks, blockId, blockType).Extract() ? 1 : 0;
}

}  // namespace qv
