/*
 * Turns each typed call of the extractors into one dispatch call on the data sink. A wrapper looks
 * up its entry's DISPID while compiling, chains the arguments onto a SinkCall and ends the chain
 * with Method, Put or Get, after which a result may be read. Arguments are positional, so the
 * order of each chain, constants included, is part of the protocol and must match what the sink
 * expects. Nothing is kept here between calls; the block, stream or utility name sent with a call
 * says what it applies to.
 */
#include "qv/extract/sink.h"

#include "qv/platform/system.h"
#include "qvarnex/sink_protocol.h"
#include "sink_call.h"

namespace qv::sink {

namespace {

// The DISPID of a protocol entry, looked up by name when compiling so that the
// protocol table stays the one source of the numbers.
consteval DISPID Dispid(std::string_view name)
{
    // The search runs in the compiler, and the first entry with an equal name supplies the number.
    for (const qvarnex::SinkEntry& e : qvarnex::kSinkProtocol)
        if (e.name == name) return e.dispid;
    // Reaching a throw is not allowed in a constant expression, so a misspelt or removed entry
    // name stops the build instead of failing when the call is made.
    throw "unknown data-extraction call";
}

}  // namespace

// ---- Session set-up ---------------------------------------------------------

void ResetExtract(DispatchDriver& sink) { SinkCall(sink, Dispid("ResetExtract")).Method(); }
void SourceProgram(DispatchDriver& sink, const std::string& program)
{
    // A property put: the new value is the last argument, and anything before it is an index. This
    // property has no index, so the program name is the value itself.
    SinkCall(sink, Dispid("SourceProgram")).Text(program).Put();
}
void SelectSourceProgram(DispatchDriver& sink, const std::string& program)
{
    // Takes the same text as SourceProgram but is a method with its own entry, so the two cannot
    // stand in for each other.
    SinkCall(sink, Dispid("SelectSourceProgram")).Text(program).Method();
}
void SourceCasePath(DispatchDriver& sink, const std::string& casePath)
{
    SinkCall(sink, Dispid("SourceCasePath")).Text(casePath).Put();
}

// ---- Blocks -----------------------------------------------------------------

void AddBlock(DispatchDriver& sink, const std::string& blockName, const std::string& blockType, std::int32_t feedCount,
              std::int32_t productCount, double duty, const std::string* utility, std::int32_t curveCount)
{
    // The call is held in a variable because one argument depends on a branch. Both branches must
    // add exactly one argument, or the curve count would move into the utility's place.
    SinkCall call(sink, Dispid("AddBlock"));
    call.Text(blockName).Text(blockType).I4(feedCount).I4(productCount).R8(duty);
    // A null pointer goes out as a null text, while a pointer to an empty string goes out as
    // ordinary text, so callers can tell "no utility given" from "empty id".
    if (utility) call.Text(*utility);
    else call.NullText();
    call.I4(curveCount).Method();
}

void SetBlockId(DispatchDriver& sink, const std::string& blockName, const std::string& blockId)
{
    SinkCall(sink, Dispid("SetBlockId")).Text(blockName).Text(blockId).Method();
}

void SetBlockDescription(DispatchDriver& sink, const std::string& blockName, const std::string& description,
                         std::int32_t status)
{
    // The status is passed on unchanged, including the -1 the general routine uses for a status it
    // did not find.
    SinkCall(sink, Dispid("SetBlockDescription")).Text(blockName).Text(description).I4(status).Method();
}

void PutFeedCount(DispatchDriver& sink, const std::string& blockName, std::int32_t count)
{
    // The block name is the index and the count the value, so this overwrites the count; adding to
    // it takes a GetFeedCount first, as the exchanger case of the general routine does.
    SinkCall(sink, Dispid("FeedCount")).Text(blockName).I4(count).Put();
}

std::int32_t GetFeedCount(DispatchDriver& sink, const std::string& blockName)
{
    // Uses the same entry as PutFeedCount, with the index alone; the answer is read as a 32-bit
    // integer.
    return SinkCall(sink, Dispid("FeedCount")).Text(blockName).Get().ResultI4();
}

void PutProductCount(DispatchDriver& sink, const std::string& blockName, std::int32_t count)
{
    // Has the same form as the feed count: a put that replaces the number held for the block.
    SinkCall(sink, Dispid("ProductCount")).Text(blockName).I4(count).Put();
}

std::int32_t GetProductCount(DispatchDriver& sink, const std::string& blockName)
{
    // Reads back what PutProductCount sets, so a caller can raise it by one.
    return SinkCall(sink, Dispid("ProductCount")).Text(blockName).Get().ResultI4();
}

void BlockDuty(DispatchDriver& sink, const std::string& blockName, double duty)
{
    // Sets the duty of a block by name, in place of the one passed to AddBlock.
    SinkCall(sink, Dispid("BlockDuty")).Text(blockName).R8(duty).Put();
}

void BlockUtility(DispatchDriver& sink, const std::string& blockName, const std::string& utilityId)
{
    // An empty id is sent like any other text; this wrapper has no null form as AddBlock does.
    SinkCall(sink, Dispid("BlockUtility")).Text(blockName).Text(utilityId).Put();
}

void AddUtilityUsage(DispatchDriver& sink, const std::string& utilityId, const std::string& blockName, double duty,
                     double usage)
{
    // The utility comes before the block here, unlike the block calls around it, and both are
    // strings, so swapped arguments would still compile. Either number may be the missing marker:
    // a utility measured as power arrives with a duty and no usage.
    SinkCall(sink, Dispid("AddUtilityUsage")).Text(utilityId).Text(blockName).R8(duty).R8(usage).Method();
}

void AddBlockStream(DispatchDriver& sink, const std::string& blockName, const std::string& role,
                    const std::string& streamName)
{
    // The role comes before the stream name. The plain connections send FEED or PRODUCT, depending
    // on whether the stream enters the block.
    SinkCall(sink, Dispid("AddBlockStream")).Text(blockName).Text(role).Text(streamName).Method();
}

void AddEnergyStream(DispatchDriver& sink, const std::string& blockName, const std::string& streamName,
                     const EnergyStreamEnds& ends, double value)
{
    // The ends are flattened into four texts in the order source, destination, direction, kind.
    // AddStageEnergyStream sends the same four, so a change to their order or number concerns
    // both.
    SinkCall(sink, Dispid("AddEnergyStream"))
        .Text(blockName)
        .Text(streamName)
        .Text(ends.sourceBlock)
        .Text(ends.destBlock)
        .Text(ends.direction)
        .Text(ends.kind)
        .R8(value)
        .Method();
}

void AddStageStream(DispatchDriver& sink, const std::string& blockName, std::int32_t column, std::int32_t stage,
                    const std::string& role, const std::string& streamName)
{
    // Column and stage sit between the block name and the role; the rest follows the order of
    // AddBlockStream.
    SinkCall(sink, Dispid("AddStageStream")).Text(blockName).I4(column).I4(stage).Text(role).Text(streamName).Method();
}

void AddStageEnergyStream(DispatchDriver& sink, const std::string& blockName, std::int32_t column, std::int32_t stage,
                          const std::string& streamName, const EnergyStreamEnds& ends, double value)
{
    // The same arguments as AddEnergyStream with column and stage put in after the block name.
    SinkCall(sink, Dispid("AddStageEnergyStream"))
        .Text(blockName)
        .I4(column)
        .I4(stage)
        .Text(streamName)
        .Text(ends.sourceBlock)
        .Text(ends.destBlock)
        .Text(ends.direction)
        .Text(ends.kind)
        .R8(value)
        .Method();
}

void StreamClass(DispatchDriver& sink, const std::string& streamName, const std::string& streamClass)
{
    // A put indexed by the stream's name, with the class as its value.
    SinkCall(sink, Dispid("StreamClass")).Text(streamName).Text(streamClass).Put();
}

void AddSideStripper(DispatchDriver& sink, const SideStripper& st)
{
    // Six numbers follow one another here, and the compiler cannot tell them apart. A new or moved
    // field must keep its place: temperature and pressure above the bottom, the same pair at the
    // bottom, then reboiler duty and liquid flow. The draw stage goes before the return stage.
    SinkCall(sink, Dispid("AddSideStripper"))
        .Text(st.blockName)
        .I4(st.column)
        .Text(st.stripperId)
        .I4(st.stageCount)
        .I4(st.drawStage)
        .I4(st.returnStage)
        .R8(st.temperatureAboveBottom)
        .R8(st.pressureAboveBottom)
        .R8(st.bottomTemperature)
        .R8(st.bottomPressure)
        .R8(st.reboilerDuty)
        .R8(st.liquidFlowAboveBottom)
        .Text(st.steamStream)
        .Text(st.utilityId)
        .Text(st.productStream)
        .Method();
}

void AddGasMachineStage(DispatchDriver& sink, const GasMachineStage& st)
{
    // The four texts go through TextRef, where the other wrappers use Text; keep that form when
    // changing this call. The cooler's duty stands before the utility id and its usage after it,
    // so a stage without a utility still fills both places.
    SinkCall(sink, Dispid("AddGasMachineStage"))
        .TextRef(st.blockName)
        .TextRef(st.blockId)
        .TextRef(st.blockType)
        .I4(st.stageCount)
        .I4(st.stage)
        .R8(st.temperature)
        .R8(st.pressure)
        .R8(st.coolerTemperature)
        .R8(st.coolerPressure)
        .R8(st.coolerDuty)
        .TextRef(st.utilityId)
        .R8(st.usage)
        .Method();
}

// ---- Staged blocks ----------------------------------------------------------

void AddColumnBlock(DispatchDriver& sink, const std::string& blockName, const std::string& blockType,
                    std::int32_t columnCount, std::int32_t connectStreamCount, std::int32_t stageOrder)
{
    // Three integers in a row: the number of columns, the number of connecting streams and the
    // stage order.
    SinkCall(sink, Dispid("AddColumnBlock"))
        .Text(blockName)
        .Text(blockType)
        .I4(columnCount)
        .I4(connectStreamCount)
        .I4(stageOrder)
        .Method();
}

void AddColumn(DispatchDriver& sink, const std::string& blockName, std::int32_t column, std::int32_t stageCount,
               std::int32_t condenserCurveCount, std::int32_t reboilerCurveCount, double condenserDuty,
               double reboilerDuty)
{
    // Condenser comes before reboiler in both pairs, first the curve counts and then the duties.
    SinkCall(sink, Dispid("AddColumn"))
        .Text(blockName)
        .I4(column)
        .I4(stageCount)
        .I4(condenserCurveCount)
        .I4(reboilerCurveCount)
        .R8(condenserDuty)
        .R8(reboilerDuty)
        .Method();
}

void AddStage(DispatchDriver& sink, const std::string& blockName, std::int32_t column, std::int32_t stage,
              double pressure, double temperature, double duty)
{
    // The last four arguments are constants that callers cannot set. They still have to be sent,
    // since the entry is called with all its places filled.
    SinkCall(sink, Dispid("AddStage"))
        .Text(blockName)
        .I4(column)
        .I4(stage)
        .R8(pressure)
        .R8(temperature)
        .R8(duty)
        .I4(0)
        .R8(0.0)
        .Text("")
        .Text("")
        .Method();
}

void SetStageFlows(DispatchDriver& sink, const std::string& blockName, std::int32_t column, std::int32_t stage,
                   double vapourMassFlow, double liquidMassFlow)
{
    // Vapour goes before liquid; both are plain numbers, so an exchange of the two would go
    // unnoticed.
    SinkCall(sink, Dispid("SetStageFlows"))
        .Text(blockName)
        .I4(column)
        .I4(stage)
        .R8(vapourMassFlow)
        .R8(liquidMassFlow)
        .Method();
}

void StagePressure(DispatchDriver& sink, const std::string& blockName, std::int32_t column, std::int32_t stage,
                   double pressure)
{
    // Block, column and stage are the indexes and the pressure is the value, so this changes one
    // stage's pressure without resending the rest of AddStage.
    SinkCall(sink, Dispid("StagePressure")).Text(blockName).I4(column).I4(stage).R8(pressure).Put();
}

void StageUtility(DispatchDriver& sink, const std::string& blockName, std::int32_t column, std::int32_t stage,
                  const std::string& utilityId)
{
    // Indexed like StagePressure, with the utility id as the value.
    SinkCall(sink, Dispid("StageUtility")).Text(blockName).I4(column).I4(stage).Text(utilityId).Put();
}

void AddDecanter(DispatchDriver& sink, const std::string& blockName, std::int32_t column, std::int32_t returnStage,
                 std::int32_t decanterStage, double temperature, double duty, double flow)
{
    // The return stage comes before the decanter's own stage, though both are integers counted in
    // the same column.
    SinkCall(sink, Dispid("AddDecanter"))
        .Text(blockName)
        .I4(column)
        .I4(returnStage)
        .I4(decanterStage)
        .R8(temperature)
        .R8(duty)
        .R8(flow)
        .Method();
}

void AddPumparound(DispatchDriver& sink, const Pumparound& p)
{
    // The return stage comes before the draw stage, the reverse of AddSideStripper; copying the
    // order from one call to the other would swap the stages without an error.
    SinkCall(sink, Dispid("AddPumparound"))
        .Text(p.blockName)
        .I4(p.column)
        .Text(p.pumparoundId)
        .I4(p.returnStage)
        .I4(p.drawStage)
        .R8(p.temperatureChange)
        .R8(p.duty)
        .R8(p.moleFlow)
        .Text(p.drawPhase)
        .I4(p.curveCount)
        .R8(p.pressure)
        .Text(p.utilityId)
        .Method();
}

void AddColumnUtilityUsage(DispatchDriver& sink, const ColumnUtilityUsage& u)
{
    // The utility leads and duty precedes usage, as in AddUtilityUsage. The column, stage,
    // connecting stream, pumparound and location between them say where in the block the utility
    // is used.
    SinkCall(sink, Dispid("AddColumnUtilityUsage"))
        .Text(u.utilityId)
        .Text(u.blockName)
        .I4(u.column)
        .I4(u.stage)
        .I4(u.connectStream)
        .Text(u.pumparoundId)
        .Text(u.location)
        .R8(u.duty)
        .R8(u.usage)
        .Method();
}

void SetThermosyphonReboiler(DispatchDriver& sink, const ThermosyphonReboiler& r)
{
    // The three texts come before the numbers, with the specified value ahead of the flows and
    // outlet conditions. The flows run mass, mole, standard volume.
    SinkCall(sink, Dispid("SetThermosyphonReboiler"))
        .Text(r.blockName)
        .I4(r.column)
        .Text(r.reboilerType)
        .Text(r.flowSpecification)
        .Text(r.outletSpecification)
        .R8(r.specValue)
        .R8(r.massFlow)
        .R8(r.moleFlow)
        .R8(r.standardVolumeFlow)
        .R8(r.outletPressure)
        .R8(r.outletTemperature)
        .R8(r.outletVapourFraction)
        .Method();
}

void AddColumnConnectStream(DispatchDriver& sink, const ColumnConnectStream& c)
{
    // Source column and stage come before destination column and stage. The constant 1 after them
    // is not open to callers and holds its place ahead of the flow. The vapour flag travels as a
    // floating-point number, not as a Bool or an integer.
    SinkCall(sink, Dispid("AddColumnConnectStream"))
        .Text(c.blockName)
        .I4(c.streamNumber)
        .I4(c.sourceColumn)
        .I4(c.sourceStage)
        .I4(c.destColumn)
        .I4(c.destStage)
        .I4(1)
        .R8(c.flow)
        .R8(c.sourceStageTemperature)
        .R8(c.sourceStagePressure)
        .R8(c.vapourFlag)
        .R8(c.duty)
        .R8(c.temperature)
        .R8(c.pressure)
        .R8(c.vapourFraction)
        .I4(c.curveCount)
        .Method();
}

// ---- Exchangers -------------------------------------------------------------

void AddExchangerStream(DispatchDriver& sink, const std::string& blockName, const std::string& inletStream,
                        const std::string& outletStream, const std::string& side, double duty)
{
    // Inlet comes before outlet. This is a method that also carries a duty, unlike the two side
    // properties below.
    SinkCall(sink, Dispid("AddExchangerStream"))
        .Text(blockName)
        .Text(inletStream)
        .Text(outletStream)
        .Text(side)
        .R8(duty)
        .Method();
}

void ShellSideStream(DispatchDriver& sink, const std::string& blockName, const std::string& inletStream,
                     const std::string& outletStream, const std::string& side)
{
    // A put with three indexes: block, inlet and outlet select the item, and the side is the value
    // assigned.
    SinkCall(sink, Dispid("ShellSideStream")).Text(blockName).Text(inletStream).Text(outletStream).Text(side).Put();
}

void TubeSideStream(DispatchDriver& sink, const std::string& blockName, const std::string& inletStream,
                    const std::string& outletStream, const std::string& side)
{
    // Takes the same arguments as ShellSideStream and differs only in its entry.
    SinkCall(sink, Dispid("TubeSideStream")).Text(blockName).Text(inletStream).Text(outletStream).Text(side).Put();
}

void PutHotSideLocation(DispatchDriver& sink, const std::string& blockName, const std::string& location)
{
    // The location is the value; GetHotSideLocation reads the same entry back with the block name
    // alone.
    SinkCall(sink, Dispid("HotSideLocation")).Text(blockName).Text(location).Put();
}

std::string GetHotSideLocation(DispatchDriver& sink, const std::string& blockName)
{
    // The result is read as text, so it must be asked for after Get has made the call.
    return SinkCall(sink, Dispid("HotSideLocation")).Text(blockName).Get().ResultText();
}

void ColdColumnPressure(DispatchDriver& sink, const std::string& blockName, double pressure)
{
    // A put for the whole block; unlike StagePressure, it takes no column or stage.
    SinkCall(sink, Dispid("ColdColumnPressure")).Text(blockName).R8(pressure).Put();
}

bool SetExchangerSizing(DispatchDriver& sink, const std::string& blockName, const std::string& mode,
                        const std::string& programMode, const std::string& uOption, double uValue,
                        double shellsInSeries, double shellsInParallel)
{
    // The sink's own Boolean answer is returned, so callers can see whether it reported success.
    // Both shell counts are sent as floating-point numbers, in series before in parallel.
    return SinkCall(sink, Dispid("SetExchangerSizing"))
        .Text(blockName)
        .Text(mode)
        .Text(programMode)
        .Text(uOption)
        .R8(uValue)
        .R8(shellsInSeries)
        .R8(shellsInParallel)
        .Method()
        .ResultBool();
}

namespace {
// The shared body of the three list calls below. The DISPID comes in ready-made because Dispid
// runs only in the compiler and cannot take a name passed as a function parameter.
bool SendNumberList(DispatchDriver& sink, DISPID dispid, const std::string& blockName,
                    const std::vector<double>& values)
{
    // The count is taken from the list itself, so the two cannot disagree: three values send 3 and
    // an empty list sends 0.
    const auto count = static_cast<std::int32_t>(values.size());
    return SinkCall(sink, dispid).Text(blockName).NumberList(values).I4(count).Method().ResultBool();
}
}  // namespace

bool SetPhaseUValues(DispatchDriver& sink, const std::string& blockName, const std::vector<double>& values)
{
    // The values go out in the order of the vector, with no check of how many there are.
    return SendNumberList(sink, Dispid("SetPhaseUValues"), blockName, values);
}
bool SetHotFilmCoefficients(DispatchDriver& sink, const std::string& blockName, const std::vector<double>& values)
{
    return SendNumberList(sink, Dispid("SetHotFilmCoefficients"), blockName, values);
}
bool SetColdFilmCoefficients(DispatchDriver& sink, const std::string& blockName, const std::vector<double>& values)
{
    return SendNumberList(sink, Dispid("SetColdFilmCoefficients"), blockName, values);
}

void SetRigorousInputFile(DispatchDriver& sink, const std::string& blockName, const std::string& inputFile,
                          bool createFile, const std::string& unitSet)
{
    // The flag for creating the file stands between the file name and the unit set.
    SinkCall(sink, Dispid("SetRigorousInputFile"))
        .Text(blockName)
        .Text(inputFile)
        .Bool(createFile)
        .Text(unitSet)
        .Method();
}

void SetRigorousSide(DispatchDriver& sink, const std::string& blockName, const std::string& side, bool saveStream,
                     bool saveCurve, double fouling, double filmCoefficient, double pressureFactor)
{
    // Called for one side at a time. Saving the stream comes before saving the curve, and both are
    // Booleans that would swap silently.
    SinkCall(sink, Dispid("SetRigorousSide"))
        .Text(blockName)
        .Text(side)
        .Bool(saveStream)
        .Bool(saveCurve)
        .R8(fouling)
        .R8(filmCoefficient)
        .R8(pressureFactor)
        .Method();
}

void SetRigorousSideConvergence(DispatchDriver& sink, const std::string& blockName, const std::string& side,
                                std::int32_t maxIterations, double tolerance)
{
    // The constant 2 comes before the iteration limit; both are integers, so leaving it out would
    // shift the limit into its place.
    SinkCall(sink, Dispid("SetRigorousSideConvergence"))
        .Text(blockName)
        .Text(side)
        .I4(2)
        .I4(maxIterations)
        .R8(tolerance)
        .Method();
}

std::int32_t SetRigorousDesignMode(DispatchDriver& sink, const std::string& blockName, std::int32_t isDesign)
{
    // Mode and answer are both 32-bit integers, not Booleans, and the sink's number is returned
    // without interpretation.
    return SinkCall(sink, Dispid("SetRigorousDesignMode")).Text(blockName).I4(isDesign).Method().ResultI4();
}

void SetRigorousDesignSpec(DispatchDriver& sink, const std::string& blockName, std::int32_t specKind, double value)
{
    // The kind goes first and tells which specification the value belongs to.
    SinkCall(sink, Dispid("SetRigorousDesignSpec")).Text(blockName).I4(specKind).R8(value).Method();
}

// ---- Streams ----------------------------------------------------------------

void AddStream(DispatchDriver& sink, const std::string& streamName, const StreamState& st)
{
    // Two places are constants: the 1 after the enthalpy and the 0.0 between the mass flow and the
    // molecular weight. They keep the last arguments in position and must stay when fields are
    // added.
    SinkCall(sink, Dispid("AddStream"))
        .Text(streamName)
        .Text(st.sourceBlock)
        .Text(st.destBlock)
        .R8(st.temperature)
        .R8(st.pressure)
        .R8(st.vapourFraction)
        .R8(st.massEnthalpy)
        .I4(1)
        .R8(st.mixedMassFlow)
        .R8(0.0)
        .R8(st.molecularWeight)
        .Method();
}

void SetStreamId(DispatchDriver& sink, const std::string& streamName, const std::string& streamId)
{
    // Ties the short id to the full stream name; the plain connections send it straight after
    // adding an energy stream.
    SinkCall(sink, Dispid("SetStreamId")).Text(streamName).Text(streamId).Method();
}

void StreamTotalMassFlow(DispatchDriver& sink, const std::string& streamName, double massFlow)
{
    // Sets the total by stream name, apart from the mixed mass flow that AddStream carries.
    SinkCall(sink, Dispid("StreamTotalMassFlow")).Text(streamName).R8(massFlow).Put();
}

void SetSubstreamFlows(DispatchDriver& sink, const std::string& streamName, const std::vector<double>& massFlows,
                       const std::vector<double>& massDensities, std::int32_t count)
{
    // The count is sent as the caller gives it, not taken from a vector as in SendNumberList, so
    // the caller must keep it in step with both lists.
    SinkCall(sink, Dispid("SetSubstreamFlows"))
        .Text(streamName)
        .NumberList(massFlows)
        .NumberList(massDensities)
        .I4(count)
        .Method();
}

// ---- Utilities --------------------------------------------------------------

void AddUtility(DispatchDriver& sink, const Utility& u)
{
    // The empty third text is a constant place holder. Inlet and outlet then follow as two groups
    // of the same shape: temperature, pressure, vapour fraction, phase. The energy price comes
    // before the mass price.
    SinkCall(sink, Dispid("AddUtility"))
        .Text(u.name)
        .Text(u.type)
        .Text("")
        .R8(u.inlet.temperature)
        .R8(u.inlet.pressure)
        .R8(u.inlet.vapourFraction)
        .Text(u.inlet.phase)
        .R8(u.outlet.temperature)
        .R8(u.outlet.pressure)
        .R8(u.outlet.vapourFraction)
        .Text(u.outlet.phase)
        .R8(u.heatingCoolingValue)
        .R8(u.energyPrice)
        .R8(u.massPrice)
        .Method();
}

void SetUtilityProperties(DispatchDriver& sink, const std::string& utilityName, const std::string& energyAnalysisOption,
                          double heatTransferCoefficient, double viscosity, double conductivity, double density)
{
    // The option text is followed by four numbers whose order alone tells them apart: heat
    // transfer coefficient, viscosity, conductivity, density.
    SinkCall(sink, Dispid("SetUtilityProperties"))
        .Text(utilityName)
        .Text(energyAnalysisOption)
        .R8(heatTransferCoefficient)
        .R8(viscosity)
        .R8(conductivity)
        .R8(density)
        .Method();
}

void SetUtilityMinApproach(DispatchDriver& sink, const std::string& utilityName, double minimumApproachTemperature)
{
    // A method and not a put, although it sets a single number for the utility.
    SinkCall(sink, Dispid("SetUtilityMinApproach")).Text(utilityName).R8(minimumApproachTemperature).Method();
}

// ---- Block curve files ------------------------------------------------------

std::string GetTargetProgram(DispatchDriver& sink)
{
    // Called as a method without arguments, not as a property get, and the answer is read as text.
    return SinkCall(sink, Dispid("GetTargetProgram")).Method().ResultText();
}

}  // namespace qv::sink
