// Typed calls on the client's data-extraction object: one function per entry of
// the protocol table (qvarnex/sink_protocol.h), each invoking the client's
// data-extraction object (the session's extractSink) by DISPID with the exact argument forms: text as a fresh BSTR
// freed after the call (a null pointer sends a null BSTR), text by reference as
// a BSTR the call owns for its duration, I4, R8, BOOL as -1/0, a number list as
// VT_R8|VT_BYREF to the first double followed by its count, and the value of an
// indexed put last with the named argument DISPID_PROPERTYPUT.
//
// A call that the object fails (an automation error) is written to the error
// log as a warning and otherwise ignored: extraction goes on with the next call.
// Nothing is called when no object is attached. Gets return 0 / empty text /
// false when the call fails.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "qv/platform/dispatch_driver.h"
#include "qv/tree/sim_tree.h"  // kMissing

namespace qv::sink {

// ---- Session set-up ---------------------------------------------------------
void ResetExtract(DispatchDriver& sink);
void SourceProgram(DispatchDriver& sink, const std::string& program);
void SelectSourceProgram(DispatchDriver& sink, const std::string& program);
void SourceCasePath(DispatchDriver& sink, const std::string& casePath);

// ---- Blocks -----------------------------------------------------------------
void AddBlock(DispatchDriver& sink, const std::string& blockName, const std::string& blockType, std::int32_t feedCount,
              std::int32_t productCount, double duty, const std::string* utility /* null = null BSTR */,
              std::int32_t curveCount);
void SetBlockId(DispatchDriver& sink, const std::string& blockName, const std::string& blockId);
void SetBlockDescription(DispatchDriver& sink, const std::string& blockName, const std::string& description,
                         std::int32_t status);
void PutFeedCount(DispatchDriver& sink, const std::string& blockName, std::int32_t count);
std::int32_t GetFeedCount(DispatchDriver& sink, const std::string& blockName);
void PutProductCount(DispatchDriver& sink, const std::string& blockName, std::int32_t count);
std::int32_t GetProductCount(DispatchDriver& sink, const std::string& blockName);
void BlockDuty(DispatchDriver& sink, const std::string& blockName, double duty);
void BlockUtility(DispatchDriver& sink, const std::string& blockName, const std::string& utilityId);
void AddUtilityUsage(DispatchDriver& sink, const std::string& utilityId, const std::string& blockName, double duty,
                     double usage);
void AddBlockStream(DispatchDriver& sink, const std::string& blockName, const std::string& role,
                    const std::string& streamName);

// Ends of a heat or work stream as the block calls send them.
struct EnergyStreamEnds {
    std::string sourceBlock;
    std::string destBlock;
    std::string direction;  // "INLET" or "OUTLET"
    std::string kind;       // "HEAT" or "WORK"
};
void AddEnergyStream(DispatchDriver& sink, const std::string& blockName, const std::string& streamName,
                     const EnergyStreamEnds& ends, double value);
void AddStageStream(DispatchDriver& sink, const std::string& blockName, std::int32_t column, std::int32_t stage,
                    const std::string& role, const std::string& streamName);
void AddStageEnergyStream(DispatchDriver& sink, const std::string& blockName, std::int32_t column, std::int32_t stage,
                          const std::string& streamName, const EnergyStreamEnds& ends, double value);
void StreamClass(DispatchDriver& sink, const std::string& streamName, const std::string& streamClass);

struct SideStripper {
    std::string blockName;
    std::int32_t column = 1;
    std::string stripperId;
    std::int32_t stageCount = 0;
    std::int32_t drawStage = 0;
    std::int32_t returnStage = 0;
    double temperatureAboveBottom = kMissing;
    double pressureAboveBottom = kMissing;
    double bottomTemperature = kMissing;
    double bottomPressure = kMissing;
    double reboilerDuty = kMissing;
    double liquidFlowAboveBottom = kMissing;
    std::string steamStream;
    std::string utilityId;
    std::string productStream;
};
void AddSideStripper(DispatchDriver& sink, const SideStripper& stripper);

struct GasMachineStage {
    std::string blockName;
    std::string blockId;
    std::string blockType;
    std::int32_t stageCount = 0;
    std::int32_t stage = 0;
    double temperature = kMissing;
    double pressure = kMissing;
    double coolerTemperature = kMissing;
    double coolerPressure = kMissing;
    double coolerDuty = kMissing;
    std::string utilityId;
    double usage = kMissing;
};
// Block name, id, type and utility travel by reference.
void AddGasMachineStage(DispatchDriver& sink, const GasMachineStage& stage);

// ---- Staged blocks ----------------------------------------------------------
void AddColumnBlock(DispatchDriver& sink, const std::string& blockName, const std::string& blockType,
                    std::int32_t columnCount, std::int32_t connectStreamCount, std::int32_t stageOrder);
void AddColumn(DispatchDriver& sink, const std::string& blockName, std::int32_t column, std::int32_t stageCount,
               std::int32_t condenserCurveCount, std::int32_t reboilerCurveCount, double condenserDuty,
               double reboilerDuty);
// Sends the four reserved trailing arguments as 0, 0.0, empty, empty.
void AddStage(DispatchDriver& sink, const std::string& blockName, std::int32_t column, std::int32_t stage,
              double pressure, double temperature, double duty);
void SetStageFlows(DispatchDriver& sink, const std::string& blockName, std::int32_t column, std::int32_t stage,
                   double vapourMassFlow, double liquidMassFlow);
void StagePressure(DispatchDriver& sink, const std::string& blockName, std::int32_t column, std::int32_t stage,
                   double pressure);
void StageUtility(DispatchDriver& sink, const std::string& blockName, std::int32_t column, std::int32_t stage,
                  const std::string& utilityId);
void AddDecanter(DispatchDriver& sink, const std::string& blockName, std::int32_t column, std::int32_t returnStage,
                 std::int32_t decanterStage, double temperature, double duty, double flow);

struct Pumparound {
    std::string blockName;
    std::int32_t column = 1;
    std::string pumparoundId;
    std::int32_t returnStage = 0;
    std::int32_t drawStage = 0;
    double temperatureChange = kMissing;
    double duty = kMissing;
    double moleFlow = kMissing;
    std::string drawPhase;
    std::int32_t curveCount = 0;
    double pressure = kMissing;
    std::string utilityId;
};
void AddPumparound(DispatchDriver& sink, const Pumparound& pumparound);

struct ColumnUtilityUsage {
    std::string utilityId;
    std::string blockName;
    std::int32_t column = 1;
    std::int32_t stage = 0;
    std::int32_t connectStream = -1;  // -1 when not an interconnecting stream
    std::string pumparoundId;
    std::string location;  // "CONDENSER", "REBOILER", "INTERHTRCLR", "DECANTER", "PUMPAROUND", "ICSTREAM"
    double duty = kMissing;
    double usage = kMissing;
};
void AddColumnUtilityUsage(DispatchDriver& sink, const ColumnUtilityUsage& usage);

struct ThermosyphonReboiler {
    std::string blockName;
    std::int32_t column = 1;
    std::string reboilerType;
    std::string flowSpecification;
    std::string outletSpecification;
    double specValue = kMissing;
    double massFlow = kMissing;
    double moleFlow = kMissing;
    double standardVolumeFlow = kMissing;
    double outletPressure = kMissing;
    double outletTemperature = kMissing;
    double outletVapourFraction = kMissing;
};
void SetThermosyphonReboiler(DispatchDriver& sink, const ThermosyphonReboiler& reboiler);

// The constant seventh argument (always 1) is sent by the function.
struct ColumnConnectStream {
    std::string blockName;
    std::int32_t streamNumber = 0;
    std::int32_t sourceColumn = 0;
    std::int32_t sourceStage = 0;
    std::int32_t destColumn = 0;
    std::int32_t destStage = 0;
    double flow = kMissing;
    double sourceStageTemperature = kMissing;
    double sourceStagePressure = kMissing;
    double vapourFlag = kMissing;
    double duty = kMissing;
    double temperature = kMissing;
    double pressure = kMissing;
    double vapourFraction = kMissing;
    std::int32_t curveCount = 0;
};
void AddColumnConnectStream(DispatchDriver& sink, const ColumnConnectStream& stream);

// ---- Exchangers -------------------------------------------------------------
void AddExchangerStream(DispatchDriver& sink, const std::string& blockName, const std::string& inletStream,
                        const std::string& outletStream, const std::string& side, double duty);
void ShellSideStream(DispatchDriver& sink, const std::string& blockName, const std::string& inletStream,
                     const std::string& outletStream, const std::string& side);
void TubeSideStream(DispatchDriver& sink, const std::string& blockName, const std::string& inletStream,
                    const std::string& outletStream, const std::string& side);
void PutHotSideLocation(DispatchDriver& sink, const std::string& blockName, const std::string& location);
std::string GetHotSideLocation(DispatchDriver& sink, const std::string& blockName);
void ColdColumnPressure(DispatchDriver& sink, const std::string& blockName, double pressure);
bool SetExchangerSizing(DispatchDriver& sink, const std::string& blockName, const std::string& mode,
                        const std::string& programMode, const std::string& uOption, double uValue,
                        double shellsInSeries, double shellsInParallel);
// The number lists: `values` is sent by reference with values.size() as the count.
bool SetPhaseUValues(DispatchDriver& sink, const std::string& blockName, const std::vector<double>& values);
bool SetHotFilmCoefficients(DispatchDriver& sink, const std::string& blockName, const std::vector<double>& values);
bool SetColdFilmCoefficients(DispatchDriver& sink, const std::string& blockName, const std::vector<double>& values);
void SetRigorousInputFile(DispatchDriver& sink, const std::string& blockName, const std::string& inputFile,
                          bool createFile, const std::string& unitSet);
void SetRigorousSide(DispatchDriver& sink, const std::string& blockName, const std::string& side, bool saveStream,
                     bool saveCurve, double fouling, double filmCoefficient, double pressureFactor);
// The constant third argument (always 2) is sent by the function.
void SetRigorousSideConvergence(DispatchDriver& sink, const std::string& blockName, const std::string& side,
                                std::int32_t maxIterations, double tolerance);
std::int32_t SetRigorousDesignMode(DispatchDriver& sink, const std::string& blockName, std::int32_t isDesign);
void SetRigorousDesignSpec(DispatchDriver& sink, const std::string& blockName, std::int32_t specKind, double value);

// ---- Streams ----------------------------------------------------------------
struct StreamState {
    std::string sourceBlock;
    std::string destBlock;
    double temperature = kMissing;
    double pressure = kMissing;
    double vapourFraction = kMissing;
    double massEnthalpy = kMissing;
    double mixedMassFlow = 0.0;
    double molecularWeight = kMissing;
};
// Sends the constants 1 (I4) and 0 (R8) in their places.
void AddStream(DispatchDriver& sink, const std::string& streamName, const StreamState& state);
void SetStreamId(DispatchDriver& sink, const std::string& streamName, const std::string& streamId);
void StreamTotalMassFlow(DispatchDriver& sink, const std::string& streamName, double massFlow);
// Sends `count` entries of each list; count must not exceed either list's size.
void SetSubstreamFlows(DispatchDriver& sink, const std::string& streamName, const std::vector<double>& massFlows,
                       const std::vector<double>& massDensities, std::int32_t count);

// ---- Utilities --------------------------------------------------------------
struct UtilityEnd {
    double temperature = kMissing;
    double pressure = kMissing;
    double vapourFraction = kMissing;
    std::string phase;  // "L", "LV", "V" or empty
};
struct Utility {
    std::string name;
    std::string type;
    UtilityEnd inlet;
    UtilityEnd outlet;
    double heatingCoolingValue = kMissing;
    double energyPrice = kMissing;
    double massPrice = kMissing;
};
// Sends the reserved third argument as an empty text.
void AddUtility(DispatchDriver& sink, const Utility& utility);
void SetUtilityProperties(DispatchDriver& sink, const std::string& utilityName, const std::string& energyAnalysisOption,
                          double heatTransferCoefficient, double viscosity, double conductivity, double density);
void SetUtilityMinApproach(DispatchDriver& sink, const std::string& utilityName, double minimumApproachTemperature);

// ---- Block curve files ------------------------------------------------------
std::string GetTargetProgram(DispatchDriver& sink);

}  // namespace qv::sink
