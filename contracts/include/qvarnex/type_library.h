// The type library QVARNEXLib as data: identity, help strings, and for each of
// the 40 methods of IQueryVireo its DISPID, name, help string and parameters
// (type-library names, automation types and directions). The server's IDispatch
// and late-bound clients both read this one table.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>

#include "qv/platform/com.h"

namespace qvarnex {

// These views point at string literals, which live as long as the program, so a reader may keep
// them without copying. As inline constexpr variables they are one object each in the whole
// program, however many source files include the header.
inline constexpr std::string_view kTypeLibraryName = "QVARNEXLib";
inline constexpr std::string_view kCoclassName = "QueryVireo";
inline constexpr std::string_view kInterfaceName = "IQueryVireo";
// The version stands here as text and again as numbers in kTypeLibraryMajor and kTypeLibraryMinor.
// Nothing ties the two together, so a change from 38.0 has to be made in both places.
inline constexpr std::string_view kTypeLibraryHelp = "QVarnex 38.0 Type Library";
inline constexpr std::string_view kCoclassHelp = "QueryVireo Class";
inline constexpr std::string_view kInterfaceHelp = "IQueryVireo Interface";
inline constexpr unsigned short kTypeLibraryMajor = 38, kTypeLibraryMinor = 0;

// How a parameter travels. "In" values are read; "Out" pointers only carry a
// result back; "InOut" pointers are read and written. Arrays: SafeArray* are
// SAFEARRAY(type)* of the type library; CArray* are plain pointers to the first
// element of a caller's array (doCurve, getStageEfficience).
enum class ParamKind {
    BstrIn,
    LongIn,
    DoubleIn,
    DispatchIn,
    // A plain char string, whereas a BSTR is a length-prefixed wide string. Only HighLightObject
    // takes its strings this way.
    LpstrIn,
    VariantIn,
    LongOut,
    DoubleOut,
    BstrOut,
    // The caller has to set the variable before the call, since its old value is read.
    // IsFlowSheetChanged is the one method with this kind.
    LongInOut,
    DoubleInOut,
    // Kept apart from LongInOut because automation treats int and long as different types (VT_INT
    // and VT_I4), although both have 32 bits on Windows. CheckStreamFlashCodes uses it for its two
    // flash codes.
    IntInOut,
    SafeArrayIn,   // element type in ParamInfo::elementType
    SafeArrayOut,  // created by the method, VT_R8
    CArrayIn,      // element type VT_R8 or VT_I4
    CArrayInOut,   // VT_I4 (isDefined)
    BstrArrayIn,   // BSTR* array whose strings pass to the method (vPsfName)
};

// How many elements a C array must hold, from another argument of the call:
// `perCount` times the value of the long parameter `countedBy` (0 when that is
// negative) plus `extra`; with `sumOf`, the sum of the elements of the array
// parameter `countedBy` (negative elements count 0).
struct ArrayLength {
    // Must equal the name of another parameter of the same method, letter for letter. A name that
    // matches none is not reported: RequiredLength then takes the count as 0 and only `extra`
    // remains.
    std::string_view countedBy;
    // With the defaults, {"side"} means exactly `side` elements. A perCount of 0 drops the count
    // altogether and leaves a fixed length: 0 per count plus an extra of 2 is 2 in every call, as
    // for TempHiLow.
    int perCount = 1;
    int extra = 0;
    // When set, countedBy has to name an integer array instead of a long, because the rule then
    // reads that array's elements.
    bool sumOf = false;
};

// The name is more than a label: length rules find their counting parameter by it, so a rename has
// to reach each countedBy in the same list as well.
struct ParamInfo {
    std::string_view name;
    ParamKind kind;
    // Set for SafeArrayIn, CArrayIn and CArrayInOut, where the kind alone does not settle the
    // element type. The other kinds leave it at VT_EMPTY; SafeArrayOut, for one, always means
    // VT_R8.
    VARTYPE elementType = VT_EMPTY;
    // A SAFEARRAY carries its own bounds, but a plain pointer says nothing of how much memory lies
    // behind it, so the size of a C array has to come from this rule.
    ArrayLength length = {};  // C arrays only
};

// The dispid is what a late-bound client gets for the name and then passes to Invoke, so a number
// once given out has to stay with its method.
struct MethodInfo {
    DISPID dispid;
    std::string_view name;
    std::string_view helpString;
    // Not owned: it refers to one of the arrays in `detail` and is empty for a method without
    // parameters. The order is that of the declaration, whereas DISPPARAMS::rgvarg holds
    // positional arguments last first, so parameter i of n is rgvarg[n - 1 - i].
    std::span<const ParamInfo> params;
};

namespace detail {
using K = ParamKind;
inline constexpr ParamInfo pInitQueryVireo[] = {
    {"bFileName", K::BstrIn}, {"isFromTubewise", K::LongIn}, {"lpDataExtractDisp", K::DispatchIn}};
// saPropCalc is an input although it stands among the output arrays: the caller fills it with
// VT_I4 values, while the method creates the five SafeArrayOut arrays around it.
inline constexpr ParamInfo pComputeStreamProp[] = {
    {"bStreamId", K::BstrIn},        {"dbTemp1", K::DoubleIn},     {"dbTemp2", K::DoubleIn},
    {"dbPres1", K::DoubleIn},        {"dbPres2", K::DoubleIn},     {"PVFlashLow", K::LongIn},
    {"VFracLow", K::DoubleIn},       {"PVFlashHi", K::LongIn},     {"VFracHi", K::DoubleIn},
    {"nPoints", K::LongIn},          {"saTCalc", K::SafeArrayOut}, {"saPCalc", K::SafeArrayOut},
    {"saVCalc", K::SafeArrayOut},    {"saHCalc", K::SafeArrayOut}, {"saPropCalc", K::SafeArrayIn, VT_I4},
    {"saPropArray", K::SafeArrayOut}};
// From dbTemp1 on this is the list of pComputeStreamProp; only the first parameter differs, a
// VT_R8 array in place of the stream's name. A change to the fifteen shared parameters belongs in
// both lists.
inline constexpr ParamInfo pComputePropWithMoleFlow[] = {{"saMoleFlow", K::SafeArrayIn, VT_R8},
                                                         {"dbTemp1", K::DoubleIn},
                                                         {"dbTemp2", K::DoubleIn},
                                                         {"dbPres1", K::DoubleIn},
                                                         {"dbPres2", K::DoubleIn},
                                                         {"PVFlashLow", K::LongIn},
                                                         {"VFracLow", K::DoubleIn},
                                                         {"PVFlashHi", K::LongIn},
                                                         {"VFracHi", K::DoubleIn},
                                                         {"nPoints", K::LongIn},
                                                         {"saTCalc", K::SafeArrayOut},
                                                         {"saPCalc", K::SafeArrayOut},
                                                         {"saVCalc", K::SafeArrayOut},
                                                         {"saHCalc", K::SafeArrayOut},
                                                         {"saPropCalc", K::SafeArrayIn, VT_I4},
                                                         {"saPropArray", K::SafeArrayOut}};
// Six parameters locate the stream within a block. The rest follow pComputeStreamProp from dbTemp1
// on, except that massFlow, a result, comes in before nPoints. Counting from 0, nPoints is
// therefore position 15 here and 9 there.
inline constexpr ParamInfo pComputeStagedUnitProp[] = {
    {"bBlockId", K::BstrIn},         {"colNo", K::LongIn},         {"fromStage", K::LongIn},
    {"VapOrLiq", K::BstrIn},         {"ICStreamNo", K::LongIn},    {"bPAid", K::BstrIn},
    {"dbTemp1", K::DoubleIn},        {"dbTemp2", K::DoubleIn},     {"dbPres1", K::DoubleIn},
    {"dbPres2", K::DoubleIn},        {"PVFlashLow", K::LongIn},    {"VFracLow", K::DoubleIn},
    {"PVFlashHi", K::LongIn},        {"VFracHi", K::DoubleIn},     {"massFlow", K::DoubleOut},
    {"nPoints", K::LongIn},          {"saTCalc", K::SafeArrayOut}, {"saPCalc", K::SafeArrayOut},
    {"saVCalc", K::SafeArrayOut},    {"saHCalc", K::SafeArrayOut}, {"saPropCalc", K::SafeArrayIn, VT_I4},
    {"saPropArray", K::SafeArrayOut}};
// The four InOut values are read before they are overwritten, so a caller sets all of them,
// dbHCalc included, and keeps a copy of any it still needs after the call.
inline constexpr ParamInfo pFlashStream[] = {
    {"bStreamId", K::BstrIn},    {"dbTemp", K::DoubleInOut}, {"dbPres", K::DoubleInOut}, {"dbVfrac", K::DoubleInOut},
    {"dbHCalc", K::DoubleInOut}, {"dbQAdd", K::DoubleIn},    {"nFlashCode", K::LongIn}};
// Differs from pFlashStream in the first parameter alone: a VT_R8 array replaces the stream's
// name.
inline constexpr ParamInfo pFlashWithMoleFrac[] = {{"samoleFrac", K::SafeArrayIn, VT_R8},
                                                   {"dbTemp", K::DoubleInOut},
                                                   {"dbPres", K::DoubleInOut},
                                                   {"dbVfrac", K::DoubleInOut},
                                                   {"dbHCalc", K::DoubleInOut},
                                                   {"dbQAdd", K::DoubleIn},
                                                   {"nFlashCode", K::LongIn}};
// No length rule links nStreams to the five input arrays, since ArrayLength covers C arrays only;
// their sizes are in the SAFEARRAY bounds. The last parameter, byID, is again an input, after all
// the results.
inline constexpr ParamInfo pMixStreams[] = {{"nStreams", K::LongIn},
                                            {"saStreamID", K::SafeArrayIn, VT_BSTR},
                                            {"saStreamTemp", K::SafeArrayIn, VT_R8},
                                            {"saStreamPres", K::SafeArrayIn, VT_R8},
                                            {"saStreamVfrac", K::SafeArrayIn, VT_R8},
                                            {"saStreamFlow", K::SafeArrayIn, VT_R8},
                                            {"dbTmix", K::DoubleOut},
                                            {"dbPmix", K::DoubleOut},
                                            {"dbVfracmix", K::DoubleOut},
                                            {"dbFlowratemix", K::DoubleOut},
                                            {"dbHmix", K::DoubleOut},
                                            {"saMolefracmix", K::SafeArrayOut},
                                            {"byID", K::LongIn}};
inline constexpr ParamInfo pHighLightObject[] = {
    {"bObjectList", K::LpstrIn}, {"bParseStr", K::LpstrIn}, {"bBlockOrStream", K::LpstrIn}};
inline constexpr ParamInfo pIsFlowSheetChanged[] = {{"bChange", K::LongInOut}};
// The first six parameters are those of pComputeStagedUnitProp in the same order; everything after
// them is a result.
inline constexpr ParamInfo pRetrieveStageInfo[] = {
    {"bBlockId", K::BstrIn},   {"colNo", K::LongIn},     {"fromStage", K::LongIn},       {"VapOrLiq", K::BstrIn},
    {"ICStreamNo", K::LongIn}, {"bPAid", K::BstrIn},     {"massFlow", K::DoubleOut},     {"dbTemp", K::DoubleOut},
    {"dbPres", K::DoubleOut},  {"dbEnth", K::DoubleOut}, {"saMoleFlow", K::SafeArrayOut}};
// HCurveNo is a result here but an input in pGetHCurveEnthalpy and pGetHCurveProperty, so the same
// name needs a different kind in each place.
inline constexpr ParamInfo pGetHCurve[] = {{"bBlockId", K::BstrIn},      {"colNo", K::LongIn},
                                           {"fromStage", K::LongIn},     {"ICStreamNo", K::LongIn},
                                           {"HCurveNo", K::LongOut},     {"nPoints", K::LongOut},
                                           {"saTemp", K::SafeArrayOut},  {"saPres", K::SafeArrayOut},
                                           {"saVfrac", K::SafeArrayOut}, {"saMassFlow", K::SafeArrayOut}};
inline constexpr ParamInfo pGetHCurveEnthalpy[] = {
    {"bBlockId", K::BstrIn},       {"colNo", K::LongIn},        {"fromStage", K::LongIn},
    {"ICStreamNo", K::LongIn},     {"HCurveNo", K::LongIn},     {"nPoints", K::LongOut},
    {"saHTotal", K::SafeArrayOut}, {"saHLiq", K::SafeArrayOut}, {"saHVap", K::SafeArrayOut}};
inline constexpr ParamInfo pGetHCurveProperty[] = {
    {"bBlockId", K::BstrIn}, {"colNo", K::LongIn},     {"fromStage", K::LongIn}, {"ICStreamNo", K::LongIn},
    {"HCurveNo", K::LongIn}, {"bPropName", K::BstrIn}, {"nPoints", K::LongOut},  {"saPropArray", K::SafeArrayOut}};
// One property is asked for by name and comes back as a single number, unlike the Compute methods,
// which take an integer array of properties and return arrays.
inline constexpr ParamInfo pStreamCriticalProp[] = {
    {"bStreamId", K::BstrIn}, {"bPropName", K::BstrIn}, {"PropValue", K::DoubleOut}};
// The six locating parameters of pComputeStagedUnitProp, followed by the name and result of
// pStreamCriticalProp.
inline constexpr ParamInfo pStagedUnitCriticalProp[] = {
    {"bBlockId", K::BstrIn},   {"colNo", K::LongIn}, {"fromStage", K::LongIn}, {"VapOrLiq", K::BstrIn},
    {"ICStreamNo", K::LongIn}, {"bPAid", K::BstrIn}, {"bPropName", K::BstrIn}, {"PropValue", K::DoubleOut}};
inline constexpr ParamInfo pCriticalPropWithMoleFlow[] = {
    {"saMoleFlow", K::SafeArrayIn, VT_R8}, {"bPropName", K::BstrIn}, {"PropValue", K::DoubleOut}};
// Value is a result here, while setBypassHier, setRefreshPass and setFromTarsel use the same name
// for a long input. Names identify a parameter only within one method.
inline constexpr ParamInfo pGetMoleVfrac[] = {{"bStreamId", K::BstrIn}, {"Value", K::DoubleOut}};
inline constexpr ParamInfo pPutVisible[] = {{"bVisFlag", K::LongIn}};
// Supply and target each take four doubles and a flash code in the same order, all InOut, so the
// call can change the caller's variables on both sides.
inline constexpr ParamInfo pCheckStreamFlashCodes[] = {
    {"bsupplyStreamID", K::BstrIn}, {"Tsupp", K::DoubleInOut},        {"Psupp", K::DoubleInOut},
    {"Hsupp", K::DoubleInOut},      {"moleVFsupp", K::DoubleInOut},   {"supplyFlashCode", K::IntInOut},
    {"Ttarg", K::DoubleInOut},      {"Ptarg", K::DoubleInOut},        {"Htarg", K::DoubleInOut},
    {"moleVFtarg", K::DoubleInOut}, {"targetFlashCode", K::IntInOut}, {"calcTargetVfrac", K::LongIn},
    {"IsChanged", K::LongOut}};
// By COM's rule for out parameters, the method allocates the string and the caller frees it with
// SysFreeString.
inline constexpr ParamInfo pGetVXPDFpath[] = {{"bVXPDFloc", K::BstrOut}};
inline constexpr ParamInfo pSetAlwaysGenerateVXPDF[] = {{"alwaysGenerateVXPDF", K::LongIn}};
// Two inputs, then seven results. pSetPropertyOptions takes the same seven in the same order, so
// the values from this call can be passed on to that one as they are.
inline constexpr ParamInfo pGetPropertyOptions[] = {
    {"bName", K::BstrIn},      {"bModifier", K::BstrIn},     {"bOpsetName", K::BstrOut},
    {"bHernyID", K::BstrOut},  {"bChemistryID", K::BstrOut}, {"bFreeWaterID", K::BstrOut},
    {"iTrueComp", K::LongOut}, {"iSoluOption", K::LongOut},  {"bValidPhases", K::BstrOut}};
inline constexpr ParamInfo pSetPropertyOptions[] = {
    {"bOpsetName", K::BstrIn}, {"bHernyID", K::BstrIn},    {"bChemistryID", K::BstrIn}, {"bFreeWaterID", K::BstrIn},
    {"iTrueComp", K::LongIn},  {"iSoluOption", K::LongIn}, {"bValidPhases", K::BstrIn}};
inline constexpr ParamInfo pGetPropertyOptionList[] = {
    {"bListName", K::BstrIn}, {"bParseCode", K::BstrIn}, {"bList", K::BstrOut}};
// The seven results of pGetPropertyOptions, without its bModifier input. The spelling bHernyID is
// the same in all three lists and is part of what clients read, so it has to stay.
inline constexpr ParamInfo pGetStreamPropertyOptions[] = {{"bName", K::BstrIn},         {"bOpsetName", K::BstrOut},
                                                          {"bHernyID", K::BstrOut},     {"bChemistryID", K::BstrOut},
                                                          {"bFreeWaterID", K::BstrOut}, {"iTrueComp", K::LongOut},
                                                          {"iSoluOption", K::LongOut},  {"bValidPhases", K::BstrOut}};
inline constexpr ParamInfo pGetStreamMolefrac[] = {
    {"bStreamId", K::BstrIn}, {"nComp", K::LongOut}, {"samoleFrac", K::SafeArrayOut}};
// The fourth parameter is bVapOrLiq here and VapOrLiq in the other stage methods, which matters to
// a client that passes arguments by name.
inline constexpr ParamInfo pGetStagedUnitStreamMolefrac[] = {
    {"bBlockId", K::BstrIn},   {"colNo", K::LongIn}, {"fromStage", K::LongIn}, {"bVapOrLiq", K::BstrIn},
    {"ICStreamNo", K::LongIn}, {"bPAid", K::BstrIn}, {"nComp", K::LongOut},    {"samoleFrac", K::SafeArrayOut}};
// lpDataExtractDisp is second here and last in pInitQueryVireo, while isFromTubewise goes the
// other way, so positional arguments cannot be carried over from one call to the other.
inline constexpr ParamInfo pInitQueryVireoSimhostContext[] = {{"lpSimhostContext", K::DispatchIn},
                                                              {"lpDataExtractDisp", K::DispatchIn},
                                                              {"vxName", K::BstrIn},
                                                              {"isFromTubewise", K::LongIn}};
// With side = 2 and NPres = {3, 4} the C arrays must hold: TempHiLow 2, NPres 2, Pressure 3 + 4 =
// 7, nPoints 2, TempInOut and PresInOut 2 * 2 = 4 each, and vPsfName 2 + 1 = 3. The VT_EMPTY in
// vPsfName only fills the place before its length rule.
inline constexpr ParamInfo pDoCurve[] = {{"blockName", K::BstrIn},
                                         {"blockType", K::BstrIn},
                                         {"heaterType", K::BstrIn},
                                         {"side", K::LongIn},
                                         {"stageNo", K::LongIn},
                                         {"PAName", K::BstrIn},
                                         {"StripName", K::BstrIn},
                                         {"columnNo", K::LongIn},
                                         {"TempHiLow", K::CArrayIn, VT_R8, {"", 0, 2}},
                                         {"NPres", K::CArrayIn, VT_I4, {"side"}},
                                         {"Pressure", K::CArrayIn, VT_R8, {"NPres", 1, 0, true}},
                                         {"nPoints", K::CArrayIn, VT_I4, {"side"}},
                                         {"TempInOut", K::CArrayIn, VT_R8, {"side", 2}},
                                         {"PresInOut", K::CArrayIn, VT_R8, {"side", 2}},
                                         {"utilSide", K::LongIn},
                                         {"duty", K::DoubleIn},
                                         {"vPsfName", K::BstrArrayIn, VT_EMPTY, {"side", 1, 1}},
                                         {"fileName", K::BstrOut}};
inline constexpr ParamInfo pEndVXCase[] = {{"isStartedByVarnex", K::LongIn}};
// isDefined is read and written in place, one VT_I4 per stage: stages = 20 needs 20 elements, and
// 0 or a negative value needs none.
inline constexpr ParamInfo pGetStageEfficience[] = {
    {"blockName", K::BstrIn}, {"blockType", K::BstrIn},  {"column", K::BstrIn},
    {"stages", K::LongIn},    {"isStripper", K::LongIn}, {"isDefined", K::CArrayInOut, VT_I4, {"stages"}}};
// This method and the next share a help string and differ only in how the argument arrives, as a
// VARIANT here and as a BSTR there.
inline constexpr ParamInfo pSetExtractedBlock[] = {{"vBlkID", K::VariantIn}};
inline constexpr ParamInfo pSetExtractedBlockWithBstr[] = {{"BlkID", K::BstrIn}};
inline constexpr ParamInfo pSetBypassHier[] = {{"Value", K::LongIn}};
inline constexpr ParamInfo pSetHierList[] = {{"vHierList", K::VariantIn}};
inline constexpr ParamInfo pSetRefreshPass[] = {{"Value", K::LongIn}};
inline constexpr ParamInfo pSetFromTarsel[] = {{"Value", K::LongIn}};
}  // namespace detail

// The DISPIDs run from 1 to 40 without a gap and in table order, so method n is kMethods[n - 1]. A
// new method goes at the end with the next number, which leaves the ids that clients already hold
// unchanged. Entries with {} take no parameters. The help string is a text of its own and is not
// derived from the name.
inline constexpr MethodInfo kMethods[] = {
    {1, "InitQueryVireo", "method InitQueryVireo", detail::pInitQueryVireo},
    {2, "GetFlowSheetData", "method GetFlowSheetData", {}},
    {3, "ComputeStreamProp", "method ComputeStreamProp", detail::pComputeStreamProp},
    {4, "ComputePropWithMoleFlow", "method ComputePropWithMoleFlow", detail::pComputePropWithMoleFlow},
    {5, "ComputeStagedUnitProp", "method ComputeStagedUnitProp", detail::pComputeStagedUnitProp},
    {6, "FlashStream", "method FlashStream", detail::pFlashStream},
    {7, "FlashWithMoleFrac", "method FlashWithMoleFrac", detail::pFlashWithMoleFrac},
    {8, "MixStreams", "method MixStreams", detail::pMixStreams},
    {9, "HighLightObject", "method HighlightObject", detail::pHighLightObject},
    {10, "ClearHighLight", "method ClearHighlight", {}},
    {11, "IsFlowSheetChanged", "method IsFlowSheetChanged", detail::pIsFlowSheetChanged},
    {12, "RetrieveStageInfo", "method RetrieveStageInfo", detail::pRetrieveStageInfo},
    {13, "GetHCurve", "method GetHCurve", detail::pGetHCurve},
    {14, "GetHCurveEnthalpy", "method GetHCurveEnthalpy", detail::pGetHCurveEnthalpy},
    {15, "GetHCurveProperty", "method GetHCurveProperty", detail::pGetHCurveProperty},
    {16, "CallVXClose", "method CallVXClose", {}},
    {17, "StreamCriticalProp", "method StreamCriticalProp", detail::pStreamCriticalProp},
    {18, "StagedUnitCriticalProp", "method StagedUnitCriticalProp", detail::pStagedUnitCriticalProp},
    {19, "CriticalPropWithMoleFlow", "method CriticalPropWithMoleFlow", detail::pCriticalPropWithMoleFlow},
    {20, "GetMoleVfrac", "method GetMoleVfrac", detail::pGetMoleVfrac},
    {21, "PutVisible", "method PutVisible", detail::pPutVisible},
    {22, "CheckStreamFlashCodes", "method CheckStreamFlashCodes", detail::pCheckStreamFlashCodes},
    {23, "GetVXPDFpath", "method GetVXPDFpath", detail::pGetVXPDFpath},
    {24, "SetAlwaysGenerateVXPDF", "method SetAlwaysGenerateVXPDF", detail::pSetAlwaysGenerateVXPDF},
    {25, "GetPropertyOptions", "method GetPropertyOptions", detail::pGetPropertyOptions},
    {26, "SetPropertyOptions", "method SetPropertyOptions", detail::pSetPropertyOptions},
    {27, "GetPropertyOptionList", "method GetPropertyOptionList", detail::pGetPropertyOptionList},
    {28, "GetStreamPropertyOptions", "method GetStreamPropertyOptions", detail::pGetStreamPropertyOptions},
    {29, "GetStreamMolefrac", "method GetStreamMolefrac", detail::pGetStreamMolefrac},
    {30, "GetStagedUnitStreamMolefrac", "method GetStagedUnitStreamMolefrac", detail::pGetStagedUnitStreamMolefrac},
    {31, "InitQueryVireoSimhostContext", "method InitQueryVireoSimhostContext", detail::pInitQueryVireoSimhostContext},
    {32, "doCurve", "generate PFS for block", detail::pDoCurve},
    {33, "EndVXCase", "closing the simulator document or letting go of the reference", detail::pEndVXCase},
    {34, "getStageEfficience", "check stage efficience no 1", detail::pGetStageEfficience},
    {35, "setExtractedBlock", "set to be extracted blocks", detail::pSetExtractedBlock},
    {36, "setExtractedBlockWithBstr", "set to be extracted blocks", detail::pSetExtractedBlockWithBstr},
    {37, "setBypassHier", "set flag to bypassHierarchy", detail::pSetBypassHier},
    {38, "setHierList", "hierarchy list to be extracted for the client", detail::pSetHierList},
    {39, "setRefreshPass", "set flag to indicate this is a refresh pass", detail::pSetRefreshPass},
    {40, "setFromTarsel", "set flag to indicate this is Tarsel case", detail::pSetFromTarsel},
};

// Catches a row that was added or lost, but not a repeated DISPID or rows out of order.
static_assert(std::size(kMethods) == 40);

// The elements `param` (a C array) must hold by its length rule: `longOf(i)`
// gives the value of the long parameter at position i of the method,
// `elementOf(i, k)` element k of the integer array parameter at position i.
// The count parameters come before the arrays they count.
template <class LongOf, class ElementOf>
std::int64_t RequiredLength(const MethodInfo& method, const ParamInfo& param, LongOf longOf, ElementOf elementOf)
{
    // `param` has to come from `method` itself, because the rule names a parameter of that same
    // list.
    const ArrayLength& rule = param.length;
    // k ends as the position of the counting parameter, or as params.size() when no name matches.
    // In the second case neither branch below runs and base stays 0.
    std::size_t k = 0;
    while (k < method.params.size() && method.params[k].name != rule.countedBy) ++k;
    // 64 bits, because a long argument can be as large as 2147483647, and twice that, as for
    // TempInOut, no longer fits in 32.
    std::int64_t base = 0;
    if (k < method.params.size() && rule.sumOf) {
        // The counting array has a length rule of its own, which is worked out first so that
        // elementOf is asked only for elements the array must have. For Pressure this goes one
        // level down, to NPres, whose count is the long `side`. A chain of sumOf rules must never
        // lead back to itself, or the recursion would not end.
        const std::int64_t counted = RequiredLength(method, method.params[k], longOf, elementOf);
        // NPres = {3, -1} gives 3 + 0 = 3: a negative element adds nothing and does not reduce
        // what the others need.
        for (std::int64_t i = 0; i < counted; ++i) base += std::max<std::int64_t>(elementOf(k, i), 0);
    } else if (k < method.params.size()) {
        // A negative count becomes 0 here, so the result cannot be negative as long as perCount
        // and extra are not.
        base = std::max<std::int64_t>(longOf(k), 0);
    }
    // `extra` is added even when the count is 0: vPsfName still needs one string for side = 0 or
    // side = -5.
    return base * rule.perCount + rule.extra;
}

}  // namespace qvarnex
