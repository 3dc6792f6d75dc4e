// The public interface of the QVarnex automation server: class QueryVireo with
// the dual interface IQueryVireo (type library QVARNEXLib 38.0). A client
// creates the class through ordinary activation ("QVarnex.QueryVireo"), then
// calls the 40 methods through the vtable or through IDispatch (DISPIDs 1-40 in
// declaration order). Parameter names are those of the type library.
#pragma once

#include "qv/platform/com.h"

namespace qvarnex {

// Identifies the server to COM and fixes the binary contract through which its clients drive it. A
// client turns a ProgID into the class id, activates the class, asks for the interface id, and
// then calls one of the two Init methods to hand over its data-extraction object before using the
// rest. Results come back through pointer parameters, with the HRESULT telling success from
// failure. The three GUIDs differ just in their last byte (00 library, 01 class, 02 interface), so
// they are easy to mix up. Registered clients hold these values, so changing one cuts them off.
inline constexpr GUID LIBID_QVARNEXLib = {0x2f0b7a61, 0x3c55, 0x4e8a, {0xb1, 0x6d, 0x9e, 0x4a, 0x52, 0x11, 0x38, 0x00}};
inline constexpr CLSID CLSID_QueryVireo = {
    0x2f0b7a61, 0x3c55, 0x4e8a, {0xb1, 0x6d, 0x9e, 0x4a, 0x52, 0x11, 0x38, 0x01}};
inline constexpr IID IID_IQueryVireo = {0x2f0b7a61, 0x3c55, 0x4e8a, {0xb1, 0x6d, 0x9e, 0x4a, 0x52, 0x11, 0x38, 0x02}};

// The ProgID without a version stays the same between releases, while the next one is tied to
// 38.0, the type library version, and has to move with it. Both are narrow strings, so they need
// widening before a call such as CLSIDFromProgID, which takes wide text.
inline constexpr const char* kProgId = "QVarnex.QueryVireo";
inline constexpr const char* kVersionedProgId = "QVarnex.QueryVireo.38.0";
inline constexpr const char* kModuleName = "TARSELINTQVARNEX.dll";

// Private result codes returned through the interface.
inline constexpr HRESULT kLibraryUnusable = -100;
// These codes are plain negative numbers rather than values built from a facility and a code.
// FAILED() still recognises them because it tests the sign: -101 is 0xFFFFFF9B, whose top bit is
// set. Clients compare the exact numbers, so a new code needs an unused value and an existing one
// must keep its own.
inline constexpr HRESULT kCalculationFailed = -101;
inline constexpr HRESULT kProblemFileFailed = -102;
inline constexpr HRESULT kLibraryStartFailed = -104;
inline constexpr HRESULT kEngineFolderUnknown = -105;
inline constexpr HRESULT kNotLocalServer = -106;

// Order is part of the contract. IDispatch fills vtable slots 0 to 6, so the method with DISPID n
// sits in slot 6 + n: InitQueryVireo is slot 7 and setFromTarsel, DISPID 40, is slot 46.
// Inserting, removing or reordering a method shifts the slots behind it, and clients built against
// the old layout would then call the wrong function. A changed signature breaks them as well, so
// such a change calls for a new interface id.
struct IQueryVireo : IDispatch {
    // The last argument is the client object that receives the calls listed in sink_protocol.h.
    // InitQueryVireoSimhostContext is the other way in, taking a live dispatch object instead of a
    // file name.
    virtual HRESULT STDMETHODCALLTYPE InitQueryVireo(BSTR bFileName, LONG isFromTubewise,
                                                     IDispatch* lpDataExtractDisp) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetFlowSheetData() = 0;
    // The low and high ends each have a flag and a fraction, interleaved as LONG, double, LONG,
    // double. Neighbouring doubles such as dbTemp1 and dbTemp2 can be swapped without a compile
    // error. nPoints is passed by value, so the point count is the caller's choice, unlike in
    // GetHCurve, where it is a pointer.
    virtual HRESULT STDMETHODCALLTYPE ComputeStreamProp(BSTR bStreamId, double dbTemp1, double dbTemp2, double dbPres1,
                                                        double dbPres2, LONG PVFlashLow, double VFracLow,
                                                        LONG PVFlashHi, double VFracHi, LONG nPoints,
                                                        SAFEARRAY** saTCalc, SAFEARRAY** saPCalc, SAFEARRAY** saVCalc,
                                                        SAFEARRAY** saHCalc, SAFEARRAY** saPropCalc,
                                                        SAFEARRAY** saPropArray) = 0;
    // Has the same 16-argument layout as ComputeStreamProp, except that the first argument is an
    // array of flows instead of a stream name.
    virtual HRESULT STDMETHODCALLTYPE ComputePropWithMoleFlow(SAFEARRAY** saMoleFlow, double dbTemp1, double dbTemp2,
                                                              double dbPres1, double dbPres2, LONG PVFlashLow,
                                                              double VFracLow, LONG PVFlashHi, double VFracHi,
                                                              LONG nPoints, SAFEARRAY** saTCalc, SAFEARRAY** saPCalc,
                                                              SAFEARRAY** saVCalc, SAFEARRAY** saHCalc,
                                                              SAFEARRAY** saPropCalc, SAFEARRAY** saPropArray) = 0;
    // Six arguments locate the stream inside a block, and the same six in the same order open
    // RetrieveStageInfo and StagedUnitCriticalProp. massFlow is a pointer placed between the flash
    // inputs and nPoints, so the tail does not line up with ComputeStreamProp.
    virtual HRESULT STDMETHODCALLTYPE ComputeStagedUnitProp(
        BSTR bBlockId, LONG colNo, LONG fromStage, BSTR VapOrLiq, LONG ICStreamNo, BSTR bPAid, double dbTemp1,
        double dbTemp2, double dbPres1, double dbPres2, LONG PVFlashLow, double VFracLow, LONG PVFlashHi,
        double VFracHi, double* massFlow, LONG nPoints, SAFEARRAY** saTCalc, SAFEARRAY** saPCalc, SAFEARRAY** saVCalc,
        SAFEARRAY** saHCalc, SAFEARRAY** saPropCalc, SAFEARRAY** saPropArray) = 0;
    // The four state values are pointers, so the callee can both read and overwrite them, while
    // dbQAdd and nFlashCode are inputs only. A caller that needs its starting values afterwards
    // should keep a copy.
    virtual HRESULT STDMETHODCALLTYPE FlashStream(BSTR bStreamId, double* dbTemp, double* dbPres, double* dbVfrac,
                                                  double* dbHCalc, double dbQAdd, LONG nFlashCode) = 0;
    virtual HRESULT STDMETHODCALLTYPE FlashWithMoleFrac(SAFEARRAY** samoleFrac, double* dbTemp, double* dbPres,
                                                        double* dbVfrac, double* dbHCalc, double dbQAdd,
                                                        LONG nFlashCode) = 0;
    // nStreams states the length separately from the five per-stream arrays, so all of them have
    // to agree with it.
    virtual HRESULT STDMETHODCALLTYPE MixStreams(LONG nStreams, SAFEARRAY** saStreamID, SAFEARRAY** saStreamTemp,
                                                 SAFEARRAY** saStreamPres, SAFEARRAY** saStreamVfrac,
                                                 SAFEARRAY** saStreamFlow, double* dbTmix, double* dbPmix,
                                                 double* dbVfracmix, double* dbFlowratemix, double* dbHmix,
                                                 SAFEARRAY** saMolefracmix, LONG byID) = 0;
    // These are char pointers, unlike the BSTR text elsewhere in the interface: they carry no
    // length prefix and end at the first zero byte.
    virtual HRESULT STDMETHODCALLTYPE HighLightObject(LPSTR bObjectList, LPSTR bParseStr, LPSTR bBlockOrStream) = 0;
    virtual HRESULT STDMETHODCALLTYPE ClearHighLight() = 0;
    virtual HRESULT STDMETHODCALLTYPE IsFlowSheetChanged(LONG* bChange) = 0;
    virtual HRESULT STDMETHODCALLTYPE RetrieveStageInfo(BSTR bBlockId, LONG colNo, LONG fromStage, BSTR VapOrLiq,
                                                        LONG ICStreamNo, BSTR bPAid, double* massFlow, double* dbTemp,
                                                        double* dbPres, double* dbEnth, SAFEARRAY** saMoleFlow) = 0;
    // HCurveNo and nPoints are pointers here. GetHCurveEnthalpy and GetHCurveProperty repeat the
    // first four arguments but take HCurveNo by value.
    virtual HRESULT STDMETHODCALLTYPE GetHCurve(BSTR bBlockId, LONG colNo, LONG fromStage, LONG ICStreamNo,
                                                LONG* HCurveNo, LONG* nPoints, SAFEARRAY** saTemp, SAFEARRAY** saPres,
                                                SAFEARRAY** saVfrac, SAFEARRAY** saMassFlow) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetHCurveEnthalpy(BSTR bBlockId, LONG colNo, LONG fromStage, LONG ICStreamNo,
                                                        LONG HCurveNo, LONG* nPoints, SAFEARRAY** saHTotal,
                                                        SAFEARRAY** saHLiq, SAFEARRAY** saHVap) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetHCurveProperty(BSTR bBlockId, LONG colNo, LONG fromStage, LONG ICStreamNo,
                                                        LONG HCurveNo, BSTR bPropName, LONG* nPoints,
                                                        SAFEARRAY** saPropArray) = 0;
    virtual HRESULT STDMETHODCALLTYPE CallVXClose() = 0;
    virtual HRESULT STDMETHODCALLTYPE StreamCriticalProp(BSTR bStreamId, BSTR bPropName, double* PropValue) = 0;
    virtual HRESULT STDMETHODCALLTYPE StagedUnitCriticalProp(BSTR bBlockId, LONG colNo, LONG fromStage, BSTR VapOrLiq,
                                                             LONG ICStreamNo, BSTR bPAid, BSTR bPropName,
                                                             double* PropValue) = 0;
    virtual HRESULT STDMETHODCALLTYPE CriticalPropWithMoleFlow(SAFEARRAY** saMoleFlow, BSTR bPropName,
                                                               double* PropValue) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetMoleVfrac(BSTR bStreamId, double* Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE PutVisible(LONG bVisFlag) = 0;
    // Supply and target each take four doubles followed by an INT code, in the same order. INT and
    // LONG are both 32 bits on Windows but distinct C++ types, so an override has to keep INT*
    // exactly.
    virtual HRESULT STDMETHODCALLTYPE CheckStreamFlashCodes(BSTR bsupplyStreamID, double* Tsupp, double* Psupp,
                                                            double* Hsupp, double* moleVFsupp, INT* supplyFlashCode,
                                                            double* Ttarg, double* Ptarg, double* Htarg,
                                                            double* moleVFtarg, INT* targetFlashCode,
                                                            LONG calcTargetVfrac, LONG* IsChanged) = 0;
    // By COM's rule for returned strings, the caller frees the BSTR with SysFreeString.
    virtual HRESULT STDMETHODCALLTYPE GetVXPDFpath(BSTR* bVXPDFloc) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetAlwaysGenerateVXPDF(LONG alwaysGenerateVXPDF) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetPropertyOptions(BSTR bName, BSTR bModifier, BSTR* bOpsetName, BSTR* bHernyID,
                                                         BSTR* bChemistryID, BSTR* bFreeWaterID, LONG* iTrueComp,
                                                         LONG* iSoluOption, BSTR* bValidPhases) = 0;
    // Takes by value the same seven options, in the same order, that GetPropertyOptions and
    // GetStreamPropertyOptions return through pointers. It has no name argument, so a call cannot
    // say which block or stream it is meant for.
    virtual HRESULT STDMETHODCALLTYPE SetPropertyOptions(BSTR bOpsetName, BSTR bHernyID, BSTR bChemistryID,
                                                         BSTR bFreeWaterID, LONG iTrueComp, LONG iSoluOption,
                                                         BSTR bValidPhases) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetPropertyOptionList(BSTR bListName, BSTR bParseCode, BSTR* bList) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetStreamPropertyOptions(BSTR bName, BSTR* bOpsetName, BSTR* bHernyID,
                                                               BSTR* bChemistryID, BSTR* bFreeWaterID, LONG* iTrueComp,
                                                               LONG* iSoluOption, BSTR* bValidPhases) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetStreamMolefrac(BSTR bStreamId, LONG* nComp, SAFEARRAY** samoleFrac) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetStagedUnitStreamMolefrac(BSTR bBlockId, LONG colNo, LONG fromStage,
                                                                  BSTR bVapOrLiq, LONG ICStreamNo, BSTR bPAid,
                                                                  LONG* nComp, SAFEARRAY** samoleFrac) = 0;
    // Both leading arguments are IDispatch pointers, so swapping them compiles. The simulator
    // context comes first and the client's object second, and isFromTubewise moves to the end.
    virtual HRESULT STDMETHODCALLTYPE InitQueryVireoSimhostContext(IDispatch* lpSimhostContext,
                                                                   IDispatch* lpDataExtractDisp, BSTR vxName,
                                                                   LONG isFromTubewise) = 0;
    // The double pointers carry no element count, unlike the SAFEARRAY arguments used elsewhere,
    // so caller and server must agree on buffer sizes beforehand.
    virtual HRESULT STDMETHODCALLTYPE doCurve(BSTR blockName, BSTR blockType, BSTR heaterType, LONG side, LONG stageNo,
                                              BSTR PAName, BSTR StripName, LONG columnNo, double* TempHiLow,
                                              LONG* NPres, double* Pressure, LONG* nPoints, double* TempInOut,
                                              double* PresInOut, LONG utilSide, double duty, BSTR* vPsfName,
                                              BSTR* fileName) = 0;
    virtual HRESULT STDMETHODCALLTYPE EndVXCase(LONG isStartedByVarnex) = 0;
    virtual HRESULT STDMETHODCALLTYPE getStageEfficience(BSTR blockName, BSTR blockType, BSTR column, LONG stages,
                                                         LONG isStripper, LONG* isDefined) = 0;
    virtual HRESULT STDMETHODCALLTYPE setExtractedBlock(VARIANT* vBlkID) = 0;
    // Takes the text directly, for callers that would otherwise have to wrap it in the VARIANT
    // that setExtractedBlock expects.
    virtual HRESULT STDMETHODCALLTYPE setExtractedBlockWithBstr(BSTR BlkID) = 0;
    virtual HRESULT STDMETHODCALLTYPE setBypassHier(LONG Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE setHierList(VARIANT* vHierList) = 0;
    virtual HRESULT STDMETHODCALLTYPE setRefreshPass(LONG Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE setFromTarsel(LONG Value) = 0;
};

}  // namespace qvarnex
