// QueryVireo: the COM object behind IQueryVireo. It owns one session object and
// implements each interface method as a thin shell that calls the subsystem
// function of that method; no exception and no failure of a subsystem leaves
// the shell other than as a result code. The object can be aggregated: its
// IUnknown then delegates to the outer object and its inner unknown controls
// the lifetime.
#pragma once

#include "com/text_arguments.h"
#include "qv/platform/ref_count.h"
#include "qv/tree/error_log.h"
#include "qv/tree/session.h"
#include "qvarnex/query_vireo.h"

namespace qv::server {

// The object has two IUnknown identities: the one inherited through IQueryVireo, which delegates,
// and the nested inner_, which does not. They cannot be merged, because an outer object needs a
// pointer whose Release reaches this object's own count. Instances live on the heap, since the
// constructor and destructor are private and Create uses new.
class QueryVireoObject final : public qvarnex::IQueryVireo {
public:
    // A null object gives E_POINTER; otherwise *object is cleared before anything can fail, so a
    // caller finds null there after an error. On success the caller owns one reference. With a
    // non-null outer, iid has to be IID_IUnknown, or the result is CLASS_E_NOAGGREGATION.
    static HRESULT Create(IUnknown* outer, REFIID iid, void** object);

    // IUnknown: delegates to the controlling unknown.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) override;
    // The returned count is that of the controlling unknown, so under aggregation it tells about
    // the outer object and not about references_.
    ULONG STDMETHODCALLTYPE AddRef() override;
    // Without an outer object this can drop the last reference and delete the object, so a caller
    // must not use the pointer afterwards.
    ULONG STDMETHODCALLTYPE Release() override;

    // IDispatch, driven by the type library table.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* pctinfo) override;
    // Index 0 is the one description on offer; another index, or a failure to load it, gives
    // DISP_E_BADINDEX. The locale is ignored. A caller that receives a description has to release
    // it.
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) override;
    // riid is a reserved argument and has to be IID_NULL; anything else is refused with
    // DISP_E_UNKNOWNINTERFACE before the names are looked up.
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid,
                                            DISPID* rgDispId) override;
    // Has the same IID_NULL rule as GetIDsOfNames. pExcepInfo is left untouched, so a late-bound
    // caller learns of a failure from the returned HRESULT.
    HRESULT STDMETHODCALLTYPE Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                                     VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) override;

    // IQueryVireo, in type-library order.
    HRESULT STDMETHODCALLTYPE InitQueryVireo(BSTR bFileName, LONG isFromTubewise,
                                             IDispatch* lpDataExtractDisp) override;
    // The slot order comes from the base interface, not from the order written here. The override
    // on these declarations makes the compiler reject a signature that no longer matches
    // qvarnex::IQueryVireo.
    HRESULT STDMETHODCALLTYPE GetFlowSheetData() override;
    HRESULT STDMETHODCALLTYPE ComputeStreamProp(BSTR bStreamId, double dbTemp1, double dbTemp2, double dbPres1,
                                                double dbPres2, LONG PVFlashLow, double VFracLow, LONG PVFlashHi,
                                                double VFracHi, LONG nPoints, SAFEARRAY** saTCalc, SAFEARRAY** saPCalc,
                                                SAFEARRAY** saVCalc, SAFEARRAY** saHCalc, SAFEARRAY** saPropCalc,
                                                SAFEARRAY** saPropArray) override;
    HRESULT STDMETHODCALLTYPE ComputePropWithMoleFlow(SAFEARRAY** saMoleFlow, double dbTemp1, double dbTemp2,
                                                      double dbPres1, double dbPres2, LONG PVFlashLow, double VFracLow,
                                                      LONG PVFlashHi, double VFracHi, LONG nPoints, SAFEARRAY** saTCalc,
                                                      SAFEARRAY** saPCalc, SAFEARRAY** saVCalc, SAFEARRAY** saHCalc,
                                                      SAFEARRAY** saPropCalc, SAFEARRAY** saPropArray) override;
    HRESULT STDMETHODCALLTYPE ComputeStagedUnitProp(BSTR bBlockId, LONG colNo, LONG fromStage, BSTR VapOrLiq,
                                                    LONG ICStreamNo, BSTR bPAid, double dbTemp1, double dbTemp2,
                                                    double dbPres1, double dbPres2, LONG PVFlashLow, double VFracLow,
                                                    LONG PVFlashHi, double VFracHi, double* massFlow, LONG nPoints,
                                                    SAFEARRAY** saTCalc, SAFEARRAY** saPCalc, SAFEARRAY** saVCalc,
                                                    SAFEARRAY** saHCalc, SAFEARRAY** saPropCalc,
                                                    SAFEARRAY** saPropArray) override;
    HRESULT STDMETHODCALLTYPE FlashStream(BSTR bStreamId, double* dbTemp, double* dbPres, double* dbVfrac,
                                          double* dbHCalc, double dbQAdd, LONG nFlashCode) override;
    HRESULT STDMETHODCALLTYPE FlashWithMoleFrac(SAFEARRAY** samoleFrac, double* dbTemp, double* dbPres, double* dbVfrac,
                                                double* dbHCalc, double dbQAdd, LONG nFlashCode) override;
    HRESULT STDMETHODCALLTYPE MixStreams(LONG nStreams, SAFEARRAY** saStreamID, SAFEARRAY** saStreamTemp,
                                         SAFEARRAY** saStreamPres, SAFEARRAY** saStreamVfrac, SAFEARRAY** saStreamFlow,
                                         double* dbTmix, double* dbPmix, double* dbVfracmix, double* dbFlowratemix,
                                         double* dbHmix, SAFEARRAY** saMolefracmix, LONG byID) override;
    // These texts are LPSTR and not BSTR: they carry no length, so a NUL simply ends them and the
    // embedded-NUL check for BSTR arguments has nothing to find.
    HRESULT STDMETHODCALLTYPE HighLightObject(LPSTR bObjectList, LPSTR bParseStr, LPSTR bBlockOrStream) override;
    HRESULT STDMETHODCALLTYPE ClearHighLight() override;
    HRESULT STDMETHODCALLTYPE IsFlowSheetChanged(LONG* bChange) override;
    HRESULT STDMETHODCALLTYPE RetrieveStageInfo(BSTR bBlockId, LONG colNo, LONG fromStage, BSTR VapOrLiq,
                                                LONG ICStreamNo, BSTR bPAid, double* massFlow, double* dbTemp,
                                                double* dbPres, double* dbEnth, SAFEARRAY** saMoleFlow) override;
    HRESULT STDMETHODCALLTYPE GetHCurve(BSTR bBlockId, LONG colNo, LONG fromStage, LONG ICStreamNo, LONG* HCurveNo,
                                        LONG* nPoints, SAFEARRAY** saTemp, SAFEARRAY** saPres, SAFEARRAY** saVfrac,
                                        SAFEARRAY** saMassFlow) override;
    HRESULT STDMETHODCALLTYPE GetHCurveEnthalpy(BSTR bBlockId, LONG colNo, LONG fromStage, LONG ICStreamNo,
                                                LONG HCurveNo, LONG* nPoints, SAFEARRAY** saHTotal, SAFEARRAY** saHLiq,
                                                SAFEARRAY** saHVap) override;
    HRESULT STDMETHODCALLTYPE GetHCurveProperty(BSTR bBlockId, LONG colNo, LONG fromStage, LONG ICStreamNo,
                                                LONG HCurveNo, BSTR bPropName, LONG* nPoints,
                                                SAFEARRAY** saPropArray) override;
    HRESULT STDMETHODCALLTYPE CallVXClose() override;
    HRESULT STDMETHODCALLTYPE StreamCriticalProp(BSTR bStreamId, BSTR bPropName, double* PropValue) override;
    HRESULT STDMETHODCALLTYPE StagedUnitCriticalProp(BSTR bBlockId, LONG colNo, LONG fromStage, BSTR VapOrLiq,
                                                     LONG ICStreamNo, BSTR bPAid, BSTR bPropName,
                                                     double* PropValue) override;
    HRESULT STDMETHODCALLTYPE CriticalPropWithMoleFlow(SAFEARRAY** saMoleFlow, BSTR bPropName,
                                                       double* PropValue) override;
    HRESULT STDMETHODCALLTYPE GetMoleVfrac(BSTR bStreamId, double* Value) override;
    HRESULT STDMETHODCALLTYPE PutVisible(LONG bVisFlag) override;
    HRESULT STDMETHODCALLTYPE CheckStreamFlashCodes(BSTR bsupplyStreamID, double* Tsupp, double* Psupp, double* Hsupp,
                                                    double* moleVFsupp, INT* supplyFlashCode, double* Ttarg,
                                                    double* Ptarg, double* Htarg, double* moleVFtarg,
                                                    INT* targetFlashCode, LONG calcTargetVfrac,
                                                    LONG* IsChanged) override;
    // By COM convention a BSTR handed back through a pointer belongs to the caller, who frees it
    // with SysFreeString.
    HRESULT STDMETHODCALLTYPE GetVXPDFpath(BSTR* bVXPDFloc) override;
    HRESULT STDMETHODCALLTYPE SetAlwaysGenerateVXPDF(LONG alwaysGenerateVXPDF) override;
    HRESULT STDMETHODCALLTYPE GetPropertyOptions(BSTR bName, BSTR bModifier, BSTR* bOpsetName, BSTR* bHernyID,
                                                 BSTR* bChemistryID, BSTR* bFreeWaterID, LONG* iTrueComp,
                                                 LONG* iSoluOption, BSTR* bValidPhases) override;
    HRESULT STDMETHODCALLTYPE SetPropertyOptions(BSTR bOpsetName, BSTR bHernyID, BSTR bChemistryID, BSTR bFreeWaterID,
                                                 LONG iTrueComp, LONG iSoluOption, BSTR bValidPhases) override;
    HRESULT STDMETHODCALLTYPE GetPropertyOptionList(BSTR bListName, BSTR bParseCode, BSTR* bList) override;
    HRESULT STDMETHODCALLTYPE GetStreamPropertyOptions(BSTR bName, BSTR* bOpsetName, BSTR* bHernyID, BSTR* bChemistryID,
                                                       BSTR* bFreeWaterID, LONG* iTrueComp, LONG* iSoluOption,
                                                       BSTR* bValidPhases) override;
    HRESULT STDMETHODCALLTYPE GetStreamMolefrac(BSTR bStreamId, LONG* nComp, SAFEARRAY** samoleFrac) override;
    HRESULT STDMETHODCALLTYPE GetStagedUnitStreamMolefrac(BSTR bBlockId, LONG colNo, LONG fromStage, BSTR bVapOrLiq,
                                                          LONG ICStreamNo, BSTR bPAid, LONG* nComp,
                                                          SAFEARRAY** samoleFrac) override;
    HRESULT STDMETHODCALLTYPE InitQueryVireoSimhostContext(IDispatch* lpSimhostContext, IDispatch* lpDataExtractDisp,
                                                           BSTR vxName, LONG isFromTubewise) override;
    HRESULT STDMETHODCALLTYPE doCurve(BSTR blockName, BSTR blockType, BSTR heaterType, LONG side, LONG stageNo,
                                      BSTR PAName, BSTR StripName, LONG columnNo, double* TempHiLow, LONG* NPres,
                                      double* Pressure, LONG* nPoints, double* TempInOut, double* PresInOut,
                                      LONG utilSide, double duty, BSTR* vPsfName, BSTR* fileName) override;
    HRESULT STDMETHODCALLTYPE EndVXCase(LONG isStartedByVarnex) override;
    HRESULT STDMETHODCALLTYPE getStageEfficience(BSTR blockName, BSTR blockType, BSTR column, LONG stages,
                                                 LONG isStripper, LONG* isDefined) override;
    HRESULT STDMETHODCALLTYPE setExtractedBlock(VARIANT* vBlkID) override;
    // Takes the block as plain text instead of a VARIANT. Both forms are given the same extraction
    // state, but this one refuses an embedded NUL before that state is touched.
    HRESULT STDMETHODCALLTYPE setExtractedBlockWithBstr(BSTR BlkID) override;
    HRESULT STDMETHODCALLTYPE setBypassHier(LONG Value) override;
    HRESULT STDMETHODCALLTYPE setHierList(VARIANT* vHierList) override;
    HRESULT STDMETHODCALLTYPE setRefreshPass(LONG Value) override;
    HRESULT STDMETHODCALLTYPE setFromTarsel(LONG Value) override;

private:
    // The non-delegating IUnknown that owns the object's lifetime.
    struct InnerUnknown final : IUnknown {
        // Returns inner_ itself for IID_IUnknown, but the owner's IQueryVireo pointer for
        // IDispatch and IQueryVireo. Other interfaces give E_NOINTERFACE with the output set to
        // null.
        HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) override;
        ULONG STDMETHODCALLTYPE AddRef() override;
        // Deletes the owner when the count reaches zero, and inner_ goes with it, so nothing of
        // the object may be touched after that.
        ULONG STDMETHODCALLTYPE Release() override;
        // A plain back pointer, set in the constructor body. It holds no reference, since inner_
        // is a member of the object it points to and cannot outlive it.
        QueryVireoObject* owner = nullptr;
    };

    // A null outer makes the object control itself. A given outer is stored without AddRef, as COM
    // aggregation requires: the outer object already holds the inner one, and a reference back
    // would keep both alive forever.
    explicit QueryVireoObject(IUnknown* outer);
    // Not virtual, which is fine for the delete in InnerUnknown::Release because the class is
    // final and the pointer has the exact type. Being private, it keeps outside code from deleting
    // an object that clients still reference.
    ~QueryVireoObject();

    // Runs one interface method: any exception becomes E_FAIL and an error line.
    template <class Body>
    HRESULT Shell(const char* method, Body&& body) noexcept
    {
        // A C++ exception must not cross a COM boundary into the client, so the catch-all sits
        // here, at the last frame of this module. Since the function is noexcept, an exception
        // escaping from the handler itself would end the process.
        try {
            // The body's result passes through unchanged: a failure code it returns, such as
            // E_INVALIDARG, reaches the client as it is and writes no line here. The log line
            // below is for exceptions alone.
            return body();
        } catch (...) {
            WriteErrorLog(&session_, kLogError, "Unexpected failure in %s", method);
            return E_FAIL;
        }
    }

    // The same, after refusing text arguments that hold a NUL character.
    template <class Body>
    HRESULT Shell(const char* method, std::initializer_list<NamedText> texts, Body&& body) noexcept
    {
        // The check runs inside the other Shell, so an exception thrown while checking also
        // becomes E_FAIL. Capturing texts by reference is sound because the lambda runs before
        // this call returns, while the caller's list still exists.
        return Shell(method, [&] {
            const HRESULT refused = RefuseNulTexts(method, texts);
            // The body runs if every listed text passes. With {{"BlkID", BlkID}} and a NUL inside
            // BlkID, refused is E_INVALIDARG, the body is skipped and the client gets that code.
            return refused == S_OK ? body() : refused;
        });
    }

    // Its address serves as controlling_ when there is no outer object, so the object must stay
    // where it was built and cannot be copied or moved as a plain value.
    InnerUnknown inner_;
    // Is not null after construction: it is either the outer object or &inner_. It holds no
    // reference of its own and is not released in the destructor.
    IUnknown* controlling_;
    // Changed through inner_ alone. Without an outer object, references on the interface arrive
    // here too; under aggregation they count on the outer object instead.
    RefCount references_;
    // Destroyed after the destructor body, when EndSession and OleUninitialize have already run. A
    // member added to the session must therefore not need OLE in its own destructor, or has to be
    // let go in the body.
    CQueryVireo session_;
};

}  // namespace qv::server
