// Property options and property calculations: each shell converts the
// interface's BSTRs, SAFEARRAYs and pointers and calls the calculation.
#include "com/array_io.h"
#include "com/query_vireo_object.h"
#include "qv/extract/flowsheet.h"
#include "qv/extract/sink.h"
#include "qv/platform/system.h"
#include "qv/props/calculations.h"
#include "qv/props/property_options.h"

namespace qv::server {
namespace {

CurveRequest MakeCurveRequest(double t1, double t2, double p1, double p2, LONG lowFlag, double vfLow, LONG highFlag,
                              double vfHigh, LONG nPoints)
{
    CurveRequest r;
    r.t1 = t1;
    r.t2 = t2;
    r.p1 = p1;
    r.p2 = p2;
    r.lowEndFlag = lowFlag;
    r.lowVapourFraction = vfLow;
    r.highEndFlag = highFlag;
    r.highVapourFraction = vfHigh;
    r.nPoints = nPoints;
    return r;
}

StageStreamRef MakeStage(BSTR block, LONG colNo, LONG fromStage, BSTR vapOrLiq, LONG icStreamNo, BSTR paId)
{
    return {sys::FromBstr(block), colNo, fromStage, sys::FromBstr(vapOrLiq), icStreamNo, sys::FromBstr(paId)};
}

// The component list of the case, read on first need when no extraction read it.
void EnsureComponents(CQueryVireo& session)
{
    if (session.componentCount == 0 && session.rootNode) ReadComponentInfo(session);
}

HRESULT WriteCurve(const CurveResult& c, SAFEARRAY** t, SAFEARRAY** p, SAFEARRAY** v, SAFEARRAY** h,
                   SAFEARRAY** properties)
{
    for (HRESULT hr : {WriteDoubles(t, c.t), WriteDoubles(p, c.p), WriteDoubles(v, c.v), WriteDoubles(h, c.h),
                       WriteDoubles(properties, c.properties)})
        if (FAILED(hr)) return hr;
    return S_OK;
}

bool AnyNull(std::initializer_list<const void*> pointers)
{
    for (const void* p : pointers)
        if (!p) return true;
    return false;
}

HRESULT WriteText(BSTR* out, const std::string& text)
{
    if (*out) SysFreeString(*out);
    *out = sys::ToBstr(text);
    return S_OK;
}

HRESULT WriteOptions(const PropertyOptionRecord& r, BSTR* opset, BSTR* henry, BSTR* chemistry, BSTR* water,
                     LONG* trueComp, LONG* solubility, BSTR* phases, bool all)
{
    WriteText(phases, r.validPhases);
    if (!all) return S_OK;
    WriteText(opset, r.opsetName);
    WriteText(henry, r.henryId);
    WriteText(chemistry, r.chemistryId);
    WriteText(water, r.freeWaterId);
    *trueComp = r.trueComp;
    *solubility = r.soluOption;
    return S_OK;
}

}  // namespace

HRESULT QueryVireoObject::ComputeStreamProp(BSTR bStreamId, double dbTemp1, double dbTemp2, double dbPres1,
                                            double dbPres2, LONG PVFlashLow, double VFracLow, LONG PVFlashHi,
                                            double VFracHi, LONG nPoints, SAFEARRAY** saTCalc, SAFEARRAY** saPCalc,
                                            SAFEARRAY** saVCalc, SAFEARRAY** saHCalc, SAFEARRAY** saPropCalc,
                                            SAFEARRAY** saPropArray)
{
    return Shell("ComputeStreamProp", [&]() -> HRESULT {
        if (AnyNull({saTCalc, saPCalc, saVCalc, saHCalc, saPropArray})) return E_POINTER;
        CurveRequest r = MakeCurveRequest(dbTemp1, dbTemp2, dbPres1, dbPres2, PVFlashLow, VFracLow, PVFlashHi, VFracHi,
                                          nPoints);
        if (!ReadInts(saPropCalc, r.selectors)) return E_INVALIDARG;
        EnsureComponents(session_);
        CurveResult c;
        const HRESULT hr = ComputeStreamCurve(session_, sys::FromBstr(bStreamId), r, c);
        return hr == S_OK ? WriteCurve(c, saTCalc, saPCalc, saVCalc, saHCalc, saPropArray) : hr;
    });
}

HRESULT QueryVireoObject::ComputePropWithMoleFlow(SAFEARRAY** saMoleFlow, double dbTemp1, double dbTemp2,
                                                  double dbPres1, double dbPres2, LONG PVFlashLow, double VFracLow,
                                                  LONG PVFlashHi, double VFracHi, LONG nPoints, SAFEARRAY** saTCalc,
                                                  SAFEARRAY** saPCalc, SAFEARRAY** saVCalc, SAFEARRAY** saHCalc,
                                                  SAFEARRAY** saPropCalc, SAFEARRAY** saPropArray)
{
    return Shell("ComputePropWithMoleFlow", [&]() -> HRESULT {
        if (AnyNull({saTCalc, saPCalc, saVCalc, saHCalc, saPropArray})) return E_POINTER;
        CurveRequest r = MakeCurveRequest(dbTemp1, dbTemp2, dbPres1, dbPres2, PVFlashLow, VFracLow, PVFlashHi, VFracHi,
                                          nPoints);
        std::vector<double> flows;
        if (!ReadInts(saPropCalc, r.selectors) || !ReadDoubles(saMoleFlow, flows)) return E_INVALIDARG;
        EnsureComponents(session_);
        CurveResult c;
        const HRESULT hr = ComputeMoleFlowCurve(session_, flows, r, c);
        return hr == S_OK ? WriteCurve(c, saTCalc, saPCalc, saVCalc, saHCalc, saPropArray) : hr;
    });
}

HRESULT QueryVireoObject::ComputeStagedUnitProp(BSTR bBlockId, LONG colNo, LONG fromStage, BSTR VapOrLiq,
                                                LONG ICStreamNo, BSTR bPAid, double dbTemp1, double dbTemp2,
                                                double dbPres1, double dbPres2, LONG PVFlashLow, double VFracLow,
                                                LONG PVFlashHi, double VFracHi, double* massFlow, LONG nPoints,
                                                SAFEARRAY** saTCalc, SAFEARRAY** saPCalc, SAFEARRAY** saVCalc,
                                                SAFEARRAY** saHCalc, SAFEARRAY** saPropCalc, SAFEARRAY** saPropArray)
{
    return Shell("ComputeStagedUnitProp", [&]() -> HRESULT {
        if (AnyNull({massFlow, saTCalc, saPCalc, saVCalc, saHCalc, saPropArray})) return E_POINTER;
        CurveRequest r = MakeCurveRequest(dbTemp1, dbTemp2, dbPres1, dbPres2, PVFlashLow, VFracLow, PVFlashHi, VFracHi,
                                          nPoints);
        if (!ReadInts(saPropCalc, r.selectors)) return E_INVALIDARG;
        EnsureComponents(session_);
        CurveResult c;
        const HRESULT hr = ComputeStageCurve(session_, MakeStage(bBlockId, colNo, fromStage, VapOrLiq, ICStreamNo, bPAid),
                                             r, *massFlow, c);
        return hr == S_OK ? WriteCurve(c, saTCalc, saPCalc, saVCalc, saHCalc, saPropArray) : hr;
    });
}

HRESULT QueryVireoObject::FlashStream(BSTR bStreamId, double* dbTemp, double* dbPres, double* dbVfrac,
                                      double* dbHCalc, double dbQAdd, LONG nFlashCode)
{
    return Shell("FlashStream", [&]() -> HRESULT {
        if (AnyNull({dbTemp, dbPres, dbVfrac, dbHCalc})) return E_POINTER;
        EnsureComponents(session_);
        FlashState state{*dbTemp, *dbPres, *dbVfrac, *dbHCalc};
        const HRESULT hr = qv::FlashStream(session_, sys::FromBstr(bStreamId), state, dbQAdd, nFlashCode);
        if (hr == S_OK) std::tie(*dbTemp, *dbPres, *dbVfrac, *dbHCalc) =
            std::tie(state.temperature, state.pressure, state.vapourFraction, state.enthalpy);
        return hr;
    });
}

HRESULT QueryVireoObject::FlashWithMoleFrac(SAFEARRAY** samoleFrac, double* dbTemp, double* dbPres, double* dbVfrac,
                                            double* dbHCalc, double dbQAdd, LONG nFlashCode)
{
    return Shell("FlashWithMoleFrac", [&]() -> HRESULT {
        if (AnyNull({dbTemp, dbPres, dbVfrac, dbHCalc})) return E_POINTER;
        std::vector<double> fractions;
        if (!ReadDoubles(samoleFrac, fractions)) return E_INVALIDARG;
        EnsureComponents(session_);
        FlashState state{*dbTemp, *dbPres, *dbVfrac, *dbHCalc};
        const HRESULT hr = qv::FlashWithMoleFrac(session_, fractions, state, dbQAdd, nFlashCode);
        if (hr == S_OK) std::tie(*dbTemp, *dbPres, *dbVfrac, *dbHCalc) =
            std::tie(state.temperature, state.pressure, state.vapourFraction, state.enthalpy);
        return hr;
    });
}

HRESULT QueryVireoObject::MixStreams(LONG, SAFEARRAY** saStreamID, SAFEARRAY** saStreamTemp,
                                     SAFEARRAY** saStreamPres, SAFEARRAY** saStreamVfrac, SAFEARRAY** saStreamFlow,
                                     double* dbTmix, double* dbPmix, double* dbVfracmix, double* dbFlowratemix,
                                     double* dbHmix, SAFEARRAY** saMolefracmix, LONG byID)
{
    return Shell("MixStreams", [&]() -> HRESULT {
        if (AnyNull({dbTmix, dbPmix, dbVfracmix, dbFlowratemix, dbHmix, saMolefracmix})) return E_POINTER;
        MixInput input;
        input.byId = byID != 0;
        if (!ReadTexts(saStreamID, input.ids)) return E_INVALIDARG;
        if (!input.byId) {
            std::vector<double> unusedVapourFractions;
            if (!ReadDoubles(saStreamTemp, input.temperatures) || !ReadDoubles(saStreamPres, input.pressures) ||
                !ReadDoubles(saStreamFlow, input.flows))
                return E_INVALIDARG;
            ReadDoubles(saStreamVfrac, unusedVapourFractions);
        }
        EnsureComponents(session_);
        MixResult m;
        const HRESULT hr = qv::MixStreams(session_, std::move(input), m);
        if (m.totalsSet || hr == S_OK) std::tie(*dbPmix, *dbFlowratemix, *dbHmix) = std::tie(m.pressure, m.flow, m.enthalpy);
        if (hr != S_OK) return hr;
        *dbTmix = m.temperature;
        *dbVfracmix = m.vapourFraction;
        return WriteDoubles(saMolefracmix, m.moleFractions);
    });
}

HRESULT QueryVireoObject::RetrieveStageInfo(BSTR bBlockId, LONG colNo, LONG fromStage, BSTR VapOrLiq,
                                            LONG ICStreamNo, BSTR bPAid, double* massFlow, double* dbTemp,
                                            double* dbPres, double* dbEnth, SAFEARRAY** saMoleFlow)
{
    return Shell("RetrieveStageInfo", [&]() -> HRESULT {
        if (AnyNull({massFlow, dbTemp, dbPres, dbEnth, saMoleFlow})) return E_POINTER;
        EnsureComponents(session_);
        StageInfo info;
        const HRESULT hr =
            qv::RetrieveStageInfo(session_, MakeStage(bBlockId, colNo, fromStage, VapOrLiq, ICStreamNo, bPAid), info);
        if (hr == S_OK || hr == E_FAIL)
            std::tie(*massFlow, *dbTemp, *dbPres, *dbEnth) = std::tie(info.massFlow, info.temperature, info.pressure,
                                                                      info.enthalpy);
        return hr == S_OK ? WriteDoubles(saMoleFlow, info.moleFlows) : hr;
    });
}

HRESULT QueryVireoObject::GetHCurve(BSTR bBlockId, LONG colNo, LONG fromStage, LONG ICStreamNo, LONG* HCurveNo,
                                    LONG* nPoints, SAFEARRAY** saTemp, SAFEARRAY** saPres, SAFEARRAY** saVfrac,
                                    SAFEARRAY** saMassFlow)
{
    return Shell("GetHCurve", [&]() -> HRESULT {
        if (AnyNull({HCurveNo, nPoints, saTemp, saPres, saVfrac, saMassFlow})) return E_POINTER;
        SimCurvePoints c;
        const HRESULT hr = qv::GetHCurve(session_, {sys::FromBstr(bBlockId), colNo, fromStage, ICStreamNo}, c);
        *HCurveNo = c.curveNo;
        if (hr != S_OK) return hr;
        *nPoints = static_cast<LONG>(c.temperature.size());
        for (HRESULT w : {WriteDoubles(saTemp, c.temperature), WriteDoubles(saPres, c.pressure),
                          WriteDoubles(saVfrac, c.vapourFraction), WriteDoubles(saMassFlow, c.massFlow)})
            if (FAILED(w)) return w;
        return S_OK;
    });
}

HRESULT QueryVireoObject::GetHCurveEnthalpy(BSTR bBlockId, LONG colNo, LONG fromStage, LONG ICStreamNo,
                                            LONG HCurveNo, LONG* nPoints, SAFEARRAY** saHTotal, SAFEARRAY** saHLiq,
                                            SAFEARRAY** saHVap)
{
    return Shell("GetHCurveEnthalpy", [&]() -> HRESULT {
        SimCurveEnthalpy e;
        const HRESULT hr =
            qv::GetHCurveEnthalpy(session_, {sys::FromBstr(bBlockId), colNo, fromStage, ICStreamNo}, HCurveNo, e);
        if (hr != S_OK) return hr;
        if (AnyNull({nPoints, saHTotal, saHLiq, saHVap})) return E_POINTER;
        *nPoints = e.points;
        for (HRESULT w : {WriteDoubles(saHTotal, e.total), WriteDoubles(saHLiq, e.liquid), WriteDoubles(saHVap, e.vapour)})
            if (FAILED(w)) return w;
        return S_OK;
    });
}

HRESULT QueryVireoObject::GetHCurveProperty(BSTR bBlockId, LONG colNo, LONG fromStage, LONG ICStreamNo, LONG HCurveNo,
                                            BSTR bPropName, LONG* nPoints, SAFEARRAY** saPropArray)
{
    return Shell("GetHCurveProperty", [&]() -> HRESULT {
        std::vector<double> values;
        const HRESULT hr = qv::GetHCurveProperty(session_, {sys::FromBstr(bBlockId), colNo, fromStage, ICStreamNo},
                                                 HCurveNo, sys::FromBstr(bPropName), values);
        if (hr != S_OK) return hr;
        if (AnyNull({nPoints, saPropArray})) return E_POINTER;
        *nPoints = static_cast<LONG>(values.size());
        return WriteDoubles(saPropArray, values);
    });
}

HRESULT QueryVireoObject::StreamCriticalProp(BSTR bStreamId, BSTR bPropName, double* PropValue)
{
    return Shell("StreamCriticalProp", [&]() -> HRESULT {
        if (!PropValue) return E_POINTER;
        EnsureComponents(session_);
        return qv::StreamCriticalProp(session_, sys::FromBstr(bStreamId), sys::FromBstr(bPropName), *PropValue);
    });
}

HRESULT QueryVireoObject::StagedUnitCriticalProp(BSTR bBlockId, LONG colNo, LONG fromStage, BSTR VapOrLiq,
                                                 LONG ICStreamNo, BSTR bPAid, BSTR bPropName, double* PropValue)
{
    return Shell("StagedUnitCriticalProp", [&]() -> HRESULT {
        if (!PropValue) return E_POINTER;
        EnsureComponents(session_);
        return qv::StagedUnitCriticalProp(session_, MakeStage(bBlockId, colNo, fromStage, VapOrLiq, ICStreamNo, bPAid),
                                          sys::FromBstr(bPropName), *PropValue);
    });
}

HRESULT QueryVireoObject::CriticalPropWithMoleFlow(SAFEARRAY** saMoleFlow, BSTR bPropName, double* PropValue)
{
    return Shell("CriticalPropWithMoleFlow", [&]() -> HRESULT {
        if (!PropValue) return E_POINTER;
        std::vector<double> flows;
        if (!ReadDoubles(saMoleFlow, flows)) return E_INVALIDARG;
        EnsureComponents(session_);
        return qv::CriticalPropWithMoleFlow(session_, flows, sys::FromBstr(bPropName), *PropValue);
    });
}

HRESULT QueryVireoObject::GetMoleVfrac(BSTR bStreamId, double* Value)
{
    return Shell("GetMoleVfrac", [&]() -> HRESULT {
        if (!Value) return E_POINTER;
        return qv::GetMoleVfrac(session_, sys::FromBstr(bStreamId), *Value);
    });
}

HRESULT QueryVireoObject::CheckStreamFlashCodes(BSTR bsupplyStreamID, double* Tsupp, double* Psupp, double* Hsupp,
                                                double* moleVFsupp, INT* supplyFlashCode, double* Ttarg,
                                                double* Ptarg, double* Htarg, double* moleVFtarg,
                                                INT* targetFlashCode, LONG calcTargetVfrac, LONG* IsChanged)
{
    return Shell("CheckStreamFlashCodes", [&]() -> HRESULT {
        if (AnyNull({Tsupp, Psupp, Hsupp, moleVFsupp, supplyFlashCode, Ttarg, Ptarg, Htarg, moleVFtarg,
                     targetFlashCode, IsChanged}))
            return E_POINTER;
        EnsureComponents(session_);
        FlashCodeCheck c;
        c.supply = {*Tsupp, *Psupp, *moleVFsupp, *Hsupp};
        c.target = {*Ttarg, *Ptarg, *moleVFtarg, *Htarg};
        c.supplyFlashCode = *supplyFlashCode;
        c.targetFlashCode = *targetFlashCode;
        c.calcTargetVfrac = calcTargetVfrac != 0;
        const HRESULT hr = qv::CheckStreamFlashCodes(session_, sys::FromBstr(bsupplyStreamID), c);
        std::tie(*Tsupp, *Psupp, *moleVFsupp, *Hsupp) =
            std::tie(c.supply.temperature, c.supply.pressure, c.supply.vapourFraction, c.supply.enthalpy);
        std::tie(*Ttarg, *Ptarg, *moleVFtarg, *Htarg) =
            std::tie(c.target.temperature, c.target.pressure, c.target.vapourFraction, c.target.enthalpy);
        *supplyFlashCode = c.supplyFlashCode;
        *targetFlashCode = c.targetFlashCode;
        *IsChanged = c.isChanged;
        return hr;
    });
}

HRESULT QueryVireoObject::GetPropertyOptions(BSTR bName, BSTR bModifier, BSTR* bOpsetName, BSTR* bHernyID,
                                             BSTR* bChemistryID, BSTR* bFreeWaterID, LONG* iTrueComp,
                                             LONG* iSoluOption, BSTR* bValidPhases)
{
    return Shell("GetPropertyOptions", [&]() -> HRESULT {
        if (AnyNull({bOpsetName, bHernyID, bChemistryID, bFreeWaterID, iTrueComp, iSoluOption, bValidPhases}))
            return E_POINTER;
        PropertyOptionRecord r;
        const HRESULT hr = qv::GetPropertyOptions(session_, sys::FromBstr(bName), sys::FromBstr(bModifier), r);
        WriteOptions(r, bOpsetName, bHernyID, bChemistryID, bFreeWaterID, iTrueComp, iSoluOption, bValidPhases,
                     hr == S_OK);
        return hr;
    });
}

HRESULT QueryVireoObject::SetPropertyOptions(BSTR bOpsetName, BSTR bHernyID, BSTR bChemistryID, BSTR bFreeWaterID,
                                             LONG iTrueComp, LONG iSoluOption, BSTR bValidPhases)
{
    return Shell("SetPropertyOptions", [&] {
        qv::SetPropertyOptions(session_, {sys::FromBstr(bOpsetName), sys::FromBstr(bHernyID),
                                          sys::FromBstr(bChemistryID), sys::FromBstr(bFreeWaterID), iSoluOption,
                                          iTrueComp, sys::FromBstr(bValidPhases)});
        return S_OK;
    });
}

HRESULT QueryVireoObject::GetPropertyOptionList(BSTR bListName, BSTR bParseCode, BSTR* bList)
{
    return Shell("GetPropertyOptionList", [&]() -> HRESULT {
        if (!bList) return E_POINTER;
        std::string list;
        const HRESULT hr =
            qv::GetPropertyOptionList(session_, sys::FromBstr(bListName), sys::FromBstr(bParseCode), list);
        if (hr == S_OK) WriteText(bList, list);
        return hr;
    });
}

HRESULT QueryVireoObject::GetStreamPropertyOptions(BSTR bName, BSTR* bOpsetName, BSTR* bHernyID, BSTR* bChemistryID,
                                                   BSTR* bFreeWaterID, LONG* iTrueComp, LONG* iSoluOption,
                                                   BSTR* bValidPhases)
{
    return Shell("GetStreamPropertyOptions", [&]() -> HRESULT {
        if (AnyNull({bOpsetName, bHernyID, bChemistryID, bFreeWaterID, iTrueComp, iSoluOption, bValidPhases}))
            return E_POINTER;
        PropertyOptionRecord r;
        const HRESULT hr = qv::GetStreamPropertyOptions(session_, sys::FromBstr(bName), r);
        WriteOptions(r, bOpsetName, bHernyID, bChemistryID, bFreeWaterID, iTrueComp, iSoluOption, bValidPhases,
                     hr == S_OK);
        return hr;
    });
}

HRESULT QueryVireoObject::GetStreamMolefrac(BSTR bStreamId, LONG* nComp, SAFEARRAY** samoleFrac)
{
    return Shell("GetStreamMolefrac", [&]() -> HRESULT {
        if (AnyNull({nComp, samoleFrac})) return E_POINTER;
        *nComp = 0;
        EnsureComponents(session_);
        std::vector<double> fractions;
        const HRESULT hr = qv::GetStreamMolefrac(session_, sys::FromBstr(bStreamId), fractions);
        if (hr != S_OK) return hr;
        *nComp = static_cast<LONG>(fractions.size());
        return WriteDoubles(samoleFrac, fractions);
    });
}

HRESULT QueryVireoObject::GetStagedUnitStreamMolefrac(BSTR bBlockId, LONG colNo, LONG fromStage, BSTR bVapOrLiq,
                                                      LONG ICStreamNo, BSTR bPAid, LONG* nComp,
                                                      SAFEARRAY** samoleFrac)
{
    return Shell("GetStagedUnitStreamMolefrac", [&]() -> HRESULT {
        if (AnyNull({nComp, samoleFrac})) return E_POINTER;
        *nComp = 0;
        EnsureComponents(session_);
        std::vector<double> fractions;
        const HRESULT hr = qv::GetStagedUnitStreamMolefrac(
            session_, MakeStage(bBlockId, colNo, fromStage, bVapOrLiq, ICStreamNo, bPAid), fractions);
        if (hr != S_OK) return hr;
        *nComp = static_cast<LONG>(fractions.size());
        return WriteDoubles(samoleFrac, fractions);
    });
}

HRESULT QueryVireoObject::doCurve(BSTR blockName, BSTR blockType, BSTR heaterType, LONG side, LONG stageNo,
                                  BSTR PAName, BSTR StripName, LONG columnNo, double* TempHiLow, LONG* NPres,
                                  double* Pressure, LONG* nPoints, double* TempInOut, double* PresInOut,
                                  LONG utilSide, double duty, BSTR* vPsfName, BSTR* fileName)
{
    return Shell("doCurve", [&]() -> HRESULT {
        if (AnyNull({vPsfName, fileName})) return E_POINTER;
        BlockCurveRequest r;
        r.blockName = sys::FromBstr(blockName);
        r.blockType = sys::FromBstr(blockType);
        r.heaterType = sys::FromBstr(heaterType);
        r.paName = sys::FromBstr(PAName);
        r.stripName = sys::FromBstr(StripName);
        r.side = side;
        r.stageNo = stageNo;
        r.columnNo = columnNo;
        r.utilSide = utilSide;
        r.duty = duty;
        std::tie(r.tempHiLow, r.nPres, r.pressure, r.nPoints, r.tempInOut, r.presInOut) =
            std::tie(TempHiLow, NPres, Pressure, nPoints, TempInOut, PresInOut);
        for (LONG i = 0; i <= (side > 0 ? side : 0); ++i) r.psfNames.push_back(sys::FromBstr(vPsfName[i]));
        r.targetProgram = [&] { return sink::GetTargetProgram(session_); };
        r.hotSideLocation = [&](const std::string& block) { return sink::GetHotSideLocation(session_, block); };
        std::string path;
        const HRESULT hr = qv::doCurve(session_, r, path);
        // The name strings belong to the method once it runs past the problem
        // definition file; they are released here and never left dangling.
        if (hr != -102) {
            for (BSTR* s : {&blockName, &blockType, &heaterType, &PAName, &StripName}) SysFreeString(*s);
            for (LONG i = 0; i <= (side > 0 ? side : 0); ++i) {
                SysFreeString(vPsfName[i]);
                vPsfName[i] = nullptr;
            }
        }
        if (hr == S_OK) WriteText(fileName, path);
        return hr;
    });
}

}  // namespace qv::server
