// The data-extraction object's protocol: every DISPID the server invokes on the
// client's object, how (method, property put, property get), and with which
// argument types in call order. Servers and clients (the recording object of
// the qvarnex program) both use this one table.
#pragma once

#include <span>
#include <string_view>

#include "qv/platform/com.h"

namespace qvarnex {

// Argument forms on the wire.
enum class SinkArg {
    Text,        // VT_BSTR (a null text travels as a null BSTR)
    // The VARIANT holds the address of the caller's BSTR variable, so that variable has to stay
    // alive until Invoke returns. Only AddGasMachineStage uses this form, for its first three
    // arguments and its eleventh.
    TextRef,     // VT_BSTR | VT_BYREF, a BSTR owned by the caller
    I4,          // VT_I4
    R8,          // VT_R8
    // VARIANT_BOOL is 16 bits wide and true has all bits set, so a receiver should test for
    // nonzero rather than compare with 1.
    Bool,        // VT_BOOL, true = -1
    // The VARIANT points at a single double and says nothing about length, so a receiver must find
    // the count before reading past the first element. In SetSubstreamFlows the arguments are
    // Text, NumberList, NumberList, I4: the search from either list ends at index 3, and both
    // lists have that length.
    NumberList,  // VT_R8 | VT_BYREF to the first of `count` doubles; the count is the next I4
};

// PutGet marks one DISPID that serves both directions. FeedCount lists Text and I4: a put sends
// the name and then the new count, while a get sends the name alone and receives the I4 as its
// result.
enum class SinkCall { Method, Put, Get, PutGet };

// What a call returns that the server reads back.
enum class SinkResult { None, I4, Text, Bool };

// One row describes one call completely, so sender and receiver can build or check the arguments
// from the same data. The row owns nothing: name and args are views, and what they refer to has to
// outlive the table.
struct SinkEntry {
    DISPID dispid;
    std::string_view name;
    SinkCall call;
    // DISPPARAMS stores arguments in reverse, so index i here is rgvarg[count - 1 - i]. For
    // StagePressure (Text, I4, I4, R8) the pressure lands in rgvarg[0] and the block name in
    // rgvarg[3]. A property put must also name its value DISPID_PROPERTYPUT.
    std::span<const SinkArg> args;  // in call order; for Put the value is last
    // Defaults to None, so a row names a result only when the server reads one back.
    SinkResult result = SinkResult::None;
};

namespace sinkdetail {
using A = SinkArg;
inline constexpr A kT[] = {A::Text};
inline constexpr A kTT[] = {A::Text, A::Text};
inline constexpr A kTTI[] = {A::Text, A::Text, A::I4};
inline constexpr A kTI[] = {A::Text, A::I4};
inline constexpr A kTR[] = {A::Text, A::R8};
inline constexpr A kTTT[] = {A::Text, A::Text, A::Text};
// Serves two property puts, so the first three texts select the item and the fourth is the value
// assigned.
inline constexpr A kTTTT[] = {A::Text, A::Text, A::Text, A::Text};
inline constexpr A kAddBlock[] = {A::Text, A::Text, A::I4, A::I4, A::R8, A::Text, A::I4};
inline constexpr A kAddUtilityUsage[] = {A::Text, A::Text, A::R8, A::R8};
inline constexpr A kAddEnergyStream[] = {A::Text, A::Text, A::Text, A::Text, A::Text, A::Text, A::R8};
inline constexpr A kAddStageStream[] = {A::Text, A::I4, A::I4, A::Text, A::Text};
// This is kAddEnergyStream with two I4 values inserted after the first text. kAddStageStream
// relates to kTTT in the same way.
inline constexpr A kAddStageEnergyStream[] = {A::Text, A::I4,   A::I4,   A::Text, A::Text,
                                              A::Text, A::Text, A::Text, A::R8};
inline constexpr A kAddSideStripper[] = {A::Text, A::I4, A::Text, A::I4, A::I4,   A::I4,   A::R8,  A::R8,
                                         A::R8,   A::R8, A::R8,   A::R8, A::Text, A::Text, A::Text};
// The only list with by-reference text. Sending plain Text here would change the VARIANT type from
// VT_BSTR | VT_BYREF to VT_BSTR, which a receiver that checks types exactly would not accept.
inline constexpr A kAddGasMachineStage[] = {A::TextRef, A::TextRef, A::TextRef, A::I4, A::I4,      A::R8,
                                            A::R8,      A::R8,      A::R8,      A::R8, A::TextRef, A::R8};
inline constexpr A kAddColumnBlock[] = {A::Text, A::Text, A::I4, A::I4, A::I4};
inline constexpr A kAddColumn[] = {A::Text, A::I4, A::I4, A::I4, A::I4, A::R8, A::R8};
inline constexpr A kAddStage[] = {A::Text, A::I4, A::I4, A::R8, A::R8, A::R8, A::I4, A::R8, A::Text, A::Text};
inline constexpr A kSetStageFlows[] = {A::Text, A::I4, A::I4, A::R8, A::R8};
// Block name and two integers select the stage, and the last element is the value being put.
// kStageText has the same shape with a text value.
inline constexpr A kStageR8[] = {A::Text, A::I4, A::I4, A::R8};
inline constexpr A kStageText[] = {A::Text, A::I4, A::I4, A::Text};
inline constexpr A kAddDecanter[] = {A::Text, A::I4, A::I4, A::I4, A::R8, A::R8, A::R8};
inline constexpr A kAddPumparound[] = {A::Text, A::I4, A::Text, A::I4, A::I4, A::R8,
                                       A::R8,   A::R8, A::Text, A::I4, A::R8, A::Text};
inline constexpr A kAddColumnUtilityUsage[] = {A::Text, A::Text, A::I4, A::I4, A::I4, A::Text, A::Text, A::R8, A::R8};
inline constexpr A kSetThermosyphonReboiler[] = {A::Text, A::I4, A::Text, A::Text, A::Text, A::R8,
                                                 A::R8,   A::R8, A::R8,   A::R8,   A::R8,   A::R8};
// Sixteen arguments: a text, six I4, eight R8 and a closing I4. The long runs of one type mean
// that a type check cannot notice two swapped neighbours, so the order has to be kept by hand.
inline constexpr A kAddColumnConnectStream[] = {A::Text, A::I4, A::I4, A::I4, A::I4, A::I4, A::I4, A::R8,
                                                A::R8,   A::R8, A::R8, A::R8, A::R8, A::R8, A::R8, A::I4};
inline constexpr A kAddExchangerStream[] = {A::Text, A::Text, A::Text, A::Text, A::R8};
inline constexpr A kSetExchangerSizing[] = {A::Text, A::Text, A::Text, A::Text, A::R8, A::R8, A::R8};
// Shared by three calls that each send one list of doubles and its length, and each return a Bool.
inline constexpr A kNumberList[] = {A::Text, A::NumberList, A::I4};
inline constexpr A kSetRigorousInputFile[] = {A::Text, A::Text, A::Bool, A::Text};
inline constexpr A kSetRigorousSide[] = {A::Text, A::Text, A::Bool, A::Bool, A::R8, A::R8, A::R8};
inline constexpr A kSetRigorousSideConvergence[] = {A::Text, A::Text, A::I4, A::I4, A::R8};
inline constexpr A kSetRigorousDesignSpec[] = {A::Text, A::I4, A::R8};
inline constexpr A kAddStream[] = {A::Text, A::Text, A::Text, A::R8, A::R8, A::R8, A::R8, A::I4, A::R8, A::R8, A::R8};
// Both lists are described by the one trailing count, so the sender must supply two arrays of
// equal length.
inline constexpr A kSetSubstreamFlows[] = {A::Text, A::NumberList, A::NumberList, A::I4};
// Fourteen arguments, with the R8 values in three groups of three separated by texts at indexes 6
// and 10. Dropping one value shifts a text into a number's place.
inline constexpr A kAddUtility[] = {A::Text, A::Text, A::Text, A::R8,   A::R8, A::R8, A::Text,
                                    A::R8,   A::R8,   A::R8,   A::Text, A::R8, A::R8, A::R8};
inline constexpr A kSetUtilityProperties[] = {A::Text, A::Text, A::R8, A::R8, A::R8, A::R8};
}  // namespace sinkdetail

// The whole protocol. For SetSubstreamFlows both number lists share the count
// that follows them.
inline constexpr SinkEntry kSinkProtocol[] = {
    {21, "ResetExtract", SinkCall::Method, {}},
    {1, "SourceProgram", SinkCall::Put, sinkdetail::kT},
    {23, "SelectSourceProgram", SinkCall::Method, sinkdetail::kT},
    {4, "SourceCasePath", SinkCall::Put, sinkdetail::kT},
    {58, "AddBlock", SinkCall::Method, sinkdetail::kAddBlock},
    {119, "SetBlockId", SinkCall::Method, sinkdetail::kTT},
    {141, "SetBlockDescription", SinkCall::Method, sinkdetail::kTTI},
    {73, "FeedCount", SinkCall::PutGet, sinkdetail::kTI, SinkResult::I4},
    {74, "ProductCount", SinkCall::PutGet, sinkdetail::kTI, SinkResult::I4},
    {75, "BlockDuty", SinkCall::Put, sinkdetail::kTR},
    {76, "BlockUtility", SinkCall::Put, sinkdetail::kTT},
    {124, "AddUtilityUsage", SinkCall::Method, sinkdetail::kAddUtilityUsage},
    {60, "AddBlockStream", SinkCall::Method, sinkdetail::kTTT},
    {59, "AddEnergyStream", SinkCall::Method, sinkdetail::kAddEnergyStream},
    {67, "AddStageStream", SinkCall::Method, sinkdetail::kAddStageStream},
    {61, "AddStageEnergyStream", SinkCall::Method, sinkdetail::kAddStageEnergyStream},
    {82, "StreamClass", SinkCall::Put, sinkdetail::kTT},
    {126, "AddSideStripper", SinkCall::Method, sinkdetail::kAddSideStripper},
    {140, "AddGasMachineStage", SinkCall::Method, sinkdetail::kAddGasMachineStage},
    {40, "AddColumnBlock", SinkCall::Method, sinkdetail::kAddColumnBlock},
    {51, "AddColumn", SinkCall::Method, sinkdetail::kAddColumn},
    {68, "AddStage", SinkCall::Method, sinkdetail::kAddStage},
    {169, "SetStageFlows", SinkCall::Method, sinkdetail::kSetStageFlows},
    {94, "StagePressure", SinkCall::Put, sinkdetail::kStageR8},
    {99, "StageUtility", SinkCall::Put, sinkdetail::kStageText},
    {69, "AddDecanter", SinkCall::Method, sinkdetail::kAddDecanter},
    {137, "AddPumparound", SinkCall::Method, sinkdetail::kAddPumparound},
    {125, "AddColumnUtilityUsage", SinkCall::Method, sinkdetail::kAddColumnUtilityUsage},
    {158, "SetThermosyphonReboiler", SinkCall::Method, sinkdetail::kSetThermosyphonReboiler},
    {41, "AddColumnConnectStream", SinkCall::Method, sinkdetail::kAddColumnConnectStream},
    {65, "AddExchangerStream", SinkCall::Method, sinkdetail::kAddExchangerStream},
    {103, "ShellSideStream", SinkCall::Put, sinkdetail::kTTTT},
    {104, "TubeSideStream", SinkCall::Put, sinkdetail::kTTTT},
    {174, "HotSideLocation", SinkCall::PutGet, sinkdetail::kTT, SinkResult::Text},
    {155, "ColdColumnPressure", SinkCall::Put, sinkdetail::kTR},
    {151, "SetExchangerSizing", SinkCall::Method, sinkdetail::kSetExchangerSizing, SinkResult::Bool},
    {152, "SetPhaseUValues", SinkCall::Method, sinkdetail::kNumberList, SinkResult::Bool},
    {153, "SetHotFilmCoefficients", SinkCall::Method, sinkdetail::kNumberList, SinkResult::Bool},
    {154, "SetColdFilmCoefficients", SinkCall::Method, sinkdetail::kNumberList, SinkResult::Bool},
    {115, "SetRigorousInputFile", SinkCall::Method, sinkdetail::kSetRigorousInputFile},
    {116, "SetRigorousSide", SinkCall::Method, sinkdetail::kSetRigorousSide},
    {117, "SetRigorousSideConvergence", SinkCall::Method, sinkdetail::kSetRigorousSideConvergence},
    {121, "SetRigorousDesignMode", SinkCall::Method, sinkdetail::kTI, SinkResult::I4},
    {122, "SetRigorousDesignSpec", SinkCall::Method, sinkdetail::kSetRigorousDesignSpec},
    {35, "AddStream", SinkCall::Method, sinkdetail::kAddStream},
    {120, "SetStreamId", SinkCall::Method, sinkdetail::kTT},
    {142, "StreamTotalMassFlow", SinkCall::Put, sinkdetail::kTR},
    {167, "SetSubstreamFlows", SinkCall::Method, sinkdetail::kSetSubstreamFlows},
    {123, "AddUtility", SinkCall::Method, sinkdetail::kAddUtility},
    {149, "SetUtilityProperties", SinkCall::Method, sinkdetail::kSetUtilityProperties},
    {159, "SetUtilityMinApproach", SinkCall::Method, sinkdetail::kTR},
    {173, "GetTargetProgram", SinkCall::Method, {}, SinkResult::Text},
};

// The entry for a DISPID, or null.
constexpr const SinkEntry* FindSinkEntry(DISPID dispid)
{
    // Rows are not sorted by DISPID (they begin 21, 1, 23, 4), so the search is linear; looking up
    // 4 stops at the fourth row. The first match wins, so a DISPID added twice would hide its
    // later row. The loop variable must remain a reference, because its address is returned and
    // has to point into the static table, not at a local copy.
    for (const SinkEntry& e : kSinkProtocol)
        if (e.dispid == dispid) return &e;
    // A DISPID outside the protocol, such as 2, ends here, so callers must test for null before
    // reading the row.
    return nullptr;
}

}  // namespace qvarnex
