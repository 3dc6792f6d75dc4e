// Property options and property calculations: each shell converts the
// automation arguments into the plain values of the calculation, calls it, and
// hands its results back. Missing out-pointers give E_POINTER and arrays of
// the wrong element type E_INVALIDARG, before anything is calculated.
#include "com/automation_values.h"
#include "com/query_vireo_object.h"
#include "qv/extract/sink.h"
#include "qv/platform/system.h"
#include "qv/props/calculations.h"
#include "qv/props/property_options.h"

namespace qv::server {

namespace {

// Gathers the scalar limits of a curve. The selectors are left unset here because Curve reads them
// from the caller's array and adds them to its own copy of the request.
CurveRequest CurveLimits(double t1, double t2, double p1, double p2, LONG lowFlag, double lowFraction, LONG highFlag,
                         double highFraction, LONG nPoints)
{
    CurveRequest request;
    request.t1 = t1;
    request.t2 = t2;
    request.p1 = p1;
    request.p2 = p2;
    // Any nonzero flag becomes 1, so an automation True of -1 and a plain 1 mean the same to the
    // calculation.
    request.lowEndFlag = lowFlag != 0 ? 1 : 0;
    request.lowVapourFraction = lowFraction;
    request.highEndFlag = highFlag != 0 ? 1 : 0;
    request.highVapourFraction = highFraction;
    request.nPoints = nPoints;
    return request;
}

// The five curve targets. The methods fill this by position with pointers of one type, so the
// compiler would not notice two swapped arrays: keep the order t, p, v, h, properties.
struct CurveOutputs {
    SAFEARRAY **t, **p, **v, **h, **properties;
    bool given() const { return AllGiven(t, p, v, h, properties); }
};

// The curve arrays of a successful calculation.
HRESULT PutCurve(const CurveResult& result, const CurveOutputs& out)
{
    // Each pair points at a result vector and its target, so no vector is copied. The first
    // failure ends the loop; targets stored before it keep their new arrays.
    for (auto [values, target] : {std::pair{&result.t, out.t}, std::pair{&result.p, out.p}, std::pair{&result.v, out.v},
                                  std::pair{&result.h, out.h}, std::pair{&result.properties, out.properties}})
        if (HRESULT hr = PutArray(target, *values); FAILED(hr)) return hr;
    return S_OK;
}

// Runs a curve calculation whose request still lacks its selectors.
template <class Calculate>
HRESULT Curve(SAFEARRAY** saPropCalc, CurveRequest request, const CurveOutputs& out, Calculate calculate)
{
    if (!out.given()) return E_POINTER;
    // The selectors are input although the methods list saPropCalc among their output arrays. A
    // null array is accepted and gives an empty selector list; only a wrong type or shape is
    // refused.
    if (!ReadArray(saPropCalc, request.selectors)) return E_INVALIDARG;
    CurveResult result;
    HRESULT hr = calculate(request, result);
    // Compares with S_OK rather than using FAILED: a result such as S_FALSE also goes back as it
    // is, with the five targets untouched.
    return hr == S_OK ? PutCurve(result, out) : hr;
}

// Bundles the arguments that name one stream of a staged unit, for the methods that share them.
// The values are placed by position and must follow the member order of StageStreamRef.
StageStreamRef StageStream(BSTR blockId, LONG colNo, LONG fromStage, BSTR vapOrLiq, LONG icStreamNo, BSTR paId)
{
    return {sys::FromBstr(blockId), colNo, fromStage, sys::FromBstr(vapOrLiq), icStreamNo, sys::FromBstr(paId)};
}

// A flash state read from the caller's four variables and written back to them.
struct FlashVariables {
    // The order is temperature, pressure, vapour fraction, enthalpy. The methods fill it by
    // position, and their own parameters do not all come in this order.
    double *t, *p, *v, *h;
    // Must be true before Read or Write is called, since both dereference all four pointers.
    bool given() const { return AllGiven(t, p, v, h); }
    // Fills FlashState by position while Write goes by name, so reordering the members of
    // FlashState would break this line and not Write.
    FlashState Read() const { return {*t, *p, *v, *h}; }
    void Write(const FlashState& s) const
    {
        *t = s.temperature;
        *p = s.pressure;
        *v = s.vapourFraction;
        *h = s.enthalpy;
    }
};

// The caller's seven option variables, filled by position in ReportOptions calls. As the four
// leading texts have the same type, a swap among them would compile.
struct OptionOutputs {
    BSTR *opset, *henry, *chemistry, *freeWater;
    LONG *trueComp, *soluOption;
    BSTR* validPhases;
    bool given() const { return AllGiven(opset, henry, chemistry, freeWater, trueComp, soluOption, validPhases); }
    // Every option after a success; the valid phases alone otherwise.
    void Put(HRESULT hr, const PropertyOptionRecord& record) const
    {
        // Stands before the result test, so even a failed read stores a new string here: whatever
        // the record held at that point. The caller has to free it in both cases.
        PutText(validPhases, record.validPhases);
        // From here on nothing is written unless the read gave exactly S_OK; the other six
        // variables keep what the caller had in them.
        if (hr != S_OK) return;
        PutText(opset, record.opsetName);
        PutText(henry, record.henryId);
        PutText(chemistry, record.chemistryId);
        PutText(freeWater, record.freeWaterId);
        *trueComp = record.trueComp;
        *soluOption = record.soluOption;
    }
};

// Reads options into a record and hands them to the caller's variables.
template <class Read>
HRESULT ReportOptions(const OptionOutputs& out, Read read)
{
    // Tested before the read because Put writes through the pointers whatever the read returns.
    if (!out.given()) return E_POINTER;
    PropertyOptionRecord record;
    // The read gets a fresh record, so values from an earlier call cannot show up in the outputs.
    HRESULT hr = read(record);
    out.Put(hr, record);
    return hr;
}

// Takes the result of the read as its first argument and passes anything but S_OK straight back,
// leaving both outputs alone. After S_OK the count comes from the vector itself, so it agrees with
// the array's length.
HRESULT PutFractions(HRESULT hr, const std::vector<double>& fractions, LONG* nComp, SAFEARRAY** samoleFrac)
{
    if (hr != S_OK) return hr;
    *nComp = static_cast<LONG>(fractions.size());
    return PutArray(samoleFrac, fractions);
}

}  // namespace

// The pattern of the three curve methods: CurveLimits packs the scalars, Curve checks the outputs
// and reads the selectors, the lambda runs the calculation, and PutCurve stores the arrays.
HRESULT QueryVireoObject::ComputeStreamProp(BSTR bStreamId, double dbTemp1, double dbTemp2, double dbPres1,
                                            double dbPres2, LONG PVFlashLow, double VFracLow, LONG PVFlashHi,
                                            double VFracHi, LONG nPoints, SAFEARRAY** saTCalc, SAFEARRAY** saPCalc,
                                            SAFEARRAY** saVCalc, SAFEARRAY** saHCalc, SAFEARRAY** saPropCalc,
                                            SAFEARRAY** saPropArray)
{
    return Shell("ComputeStreamProp", {{"bStreamId", bStreamId}}, [&] {
        return Curve(saPropCalc,
                     CurveLimits(dbTemp1, dbTemp2, dbPres1, dbPres2, PVFlashLow, VFracLow, PVFlashHi, VFracHi, nPoints),
                     {saTCalc, saPCalc, saVCalc, saHCalc, saPropArray}, [&](const CurveRequest& r, CurveResult& c) {
                         // The stream id is converted only here, after Curve has accepted the
                         // pointers and selectors. Capturing by reference is fine because Curve
                         // calls the lambda before it returns.
                         return ComputeStreamCurve(session_, sys::FromBstr(bStreamId), r, c);
                     });
    });
}

HRESULT QueryVireoObject::ComputePropWithMoleFlow(SAFEARRAY** saMoleFlow, double dbTemp1, double dbTemp2,
                                                  double dbPres1, double dbPres2, LONG PVFlashLow, double VFracLow,
                                                  LONG PVFlashHi, double VFracHi, LONG nPoints, SAFEARRAY** saTCalc,
                                                  SAFEARRAY** saPCalc, SAFEARRAY** saVCalc, SAFEARRAY** saHCalc,
                                                  SAFEARRAY** saPropCalc, SAFEARRAY** saPropArray)
{
    return Shell("ComputePropWithMoleFlow", [&] {
        std::vector<double> moleFlows;
        // Read ahead of Curve, so a flow array of the wrong type gives E_INVALIDARG even if an
        // output pointer is null as well. A null flow array passes as an empty list.
        if (!ReadArray(saMoleFlow, moleFlows)) return E_INVALIDARG;
        return Curve(saPropCalc,
                     CurveLimits(dbTemp1, dbTemp2, dbPres1, dbPres2, PVFlashLow, VFracLow, PVFlashHi, VFracHi, nPoints),
                     {saTCalc, saPCalc, saVCalc, saHCalc, saPropArray}, [&](const CurveRequest& r, CurveResult& c) {
                         return ComputeMoleFlowCurve(session_, moleFlows, r, c);
                     });
    });
}

HRESULT QueryVireoObject::ComputeStagedUnitProp(BSTR bBlockId, LONG colNo, LONG fromStage, BSTR VapOrLiq,
                                                LONG ICStreamNo, BSTR bPAid, double dbTemp1, double dbTemp2,
                                                double dbPres1, double dbPres2, LONG PVFlashLow, double VFracLow,
                                                LONG PVFlashHi, double VFracHi, double* massFlow, LONG nPoints,
                                                SAFEARRAY** saTCalc, SAFEARRAY** saPCalc, SAFEARRAY** saVCalc,
                                                SAFEARRAY** saHCalc, SAFEARRAY** saPropCalc, SAFEARRAY** saPropArray)
{
    return Shell("ComputeStagedUnitProp", {{"bBlockId", bBlockId}, {"VapOrLiq", VapOrLiq}, {"bPAid", bPAid}}, [&] {
        // Curve tests only the five array targets. The mass flow is dereferenced later in the
        // lambda, so its pointer has to be tested here.
        if (!massFlow) return E_POINTER;
        const StageStreamRef stage = StageStream(bBlockId, colNo, fromStage, VapOrLiq, ICStreamNo, bPAid);
        return Curve(saPropCalc,
                     CurveLimits(dbTemp1, dbTemp2, dbPres1, dbPres2, PVFlashLow, VFracLow, PVFlashHi, VFracHi, nPoints),
                     {saTCalc, saPCalc, saVCalc, saHCalc, saPropArray}, [&](const CurveRequest& r, CurveResult& c) {
                         return ComputeStageCurve(session_, stage, r, *massFlow, c);
                     });
    });
}

// The four state variables are both input and output: their values on entry form the starting
// state and are replaced by the state after the flash.
HRESULT QueryVireoObject::FlashStream(BSTR bStreamId, double* dbTemp, double* dbPres, double* dbVfrac, double* dbHCalc,
                                      double dbQAdd, LONG nFlashCode)
{
    return Shell("FlashStream", {{"bStreamId", bStreamId}}, [&] {
        const FlashVariables variables{dbTemp, dbPres, dbVfrac, dbHCalc};
        if (!variables.given()) return E_POINTER;
        FlashState state = variables.Read();
        // Without qv:: the name would find this member, whose parameters do not fit the call.
        HRESULT hr = qv::FlashStream(session_, sys::FromBstr(bStreamId), state, dbQAdd, nFlashCode);
        // Written back whatever the result, so after a failure the caller sees the state as the
        // flash left it. If the flash changed nothing, these are the caller's own values again.
        variables.Write(state);
        return hr;
    });
}

HRESULT QueryVireoObject::FlashWithMoleFrac(SAFEARRAY** samoleFrac, double* dbTemp, double* dbPres, double* dbVfrac,
                                            double* dbHCalc, double dbQAdd, LONG nFlashCode)
{
    return Shell("FlashWithMoleFrac", [&] {
        const FlashVariables variables{dbTemp, dbPres, dbVfrac, dbHCalc};
        if (!variables.given()) return E_POINTER;
        std::vector<double> fractions;
        // The fractions are checked before the state is read, so on E_INVALIDARG the four
        // variables still hold the caller's values.
        if (!ReadArray(samoleFrac, fractions)) return E_INVALIDARG;
        FlashState state = variables.Read();
        HRESULT hr = qv::FlashWithMoleFrac(session_, fractions, state, dbQAdd, nFlashCode);
        variables.Write(state);
        return hr;
    });
}

HRESULT QueryVireoObject::CheckStreamFlashCodes(BSTR bsupplyStreamID, double* Tsupp, double* Psupp, double* Hsupp,
                                                double* moleVFsupp, INT* supplyFlashCode, double* Ttarg, double* Ptarg,
                                                double* Htarg, double* moleVFtarg, INT* targetFlashCode,
                                                LONG calcTargetVfrac, LONG* IsChanged)
{
    return Shell("CheckStreamFlashCodes", {{"bsupplyStreamID", bsupplyStreamID}}, [&] {
        // The parameters come as temperature, pressure, enthalpy, vapour fraction, but
        // FlashVariables wants the vapour fraction third. The last two are therefore swapped here
        // and in the target below.
        const FlashVariables supply{Tsupp, Psupp, moleVFsupp, Hsupp};
        const FlashVariables target{Ttarg, Ptarg, moleVFtarg, Htarg};
        // All pointers of both states, both flash codes and the change flag are tested together,
        // because everything below reads or writes through them without further tests.
        if (!supply.given() || !target.given() || !AllGiven(supplyFlashCode, targetFlashCode, IsChanged))
            return E_POINTER;
        // States and flash codes go in and come back through this one record; calcTargetVfrac is
        // input only and isChanged output only.
        FlashCodeCheck check;
        check.supply = supply.Read();
        check.target = target.Read();
        check.supplyFlashCode = *supplyFlashCode;
        check.targetFlashCode = *targetFlashCode;
        check.calcTargetVfrac = calcTargetVfrac != 0;
        HRESULT hr = qv::CheckStreamFlashCodes(session_, sys::FromBstr(bsupplyStreamID), check);
        // The write-back does not depend on hr: states, codes and the change flag are stored after
        // a failure too, so the caller must look at the result first.
        supply.Write(check.supply);
        target.Write(check.target);
        *supplyFlashCode = check.supplyFlashCode;
        *targetFlashCode = check.targetFlashCode;
        *IsChanged = check.isChanged;
        return hr;
    });
}

// The leading LONG has no name and is not used: the number of streams follows from the arrays.
// With byID set only the ids are read from the caller; otherwise temperature, pressure and flow
// come from the arrays as well.
HRESULT QueryVireoObject::MixStreams(LONG, SAFEARRAY** saStreamID, SAFEARRAY** saStreamTemp, SAFEARRAY** saStreamPres,
                                     SAFEARRAY** saStreamVfrac, SAFEARRAY** saStreamFlow, double* dbTmix,
                                     double* dbPmix, double* dbVfracmix, double* dbFlowratemix, double* dbHmix,
                                     SAFEARRAY** saMolefracmix, LONG byID)
{
    return Shell("MixStreams", [&] {
        if (!AllGiven(dbTmix, dbPmix, dbVfracmix, dbFlowratemix, dbHmix, saMolefracmix)) return E_POINTER;
        MixInput input;
        input.byId = byID != 0;
        // Read only so that a vapour fraction array of the wrong type is refused like the others.
        // Its values go no further; the mixing never sees them.
        std::vector<double> unusedFractions;
        if (!ReadArray(saStreamID, input.ids)) return E_INVALIDARG;
        // The ids arrive in an array and so are not in a text list for Shell. They are checked
        // here once converted, and any result but S_OK ends the call before mixing.
        if (HRESULT hr = RefuseNulTexts("MixStreams", "saStreamID", input.ids); hr != S_OK) return hr;
        // With byId set the && stops at once, so the four arrays are not looked at and may be null
        // or of any type.
        if (!input.byId && (!ReadArray(saStreamTemp, input.temperatures) || !ReadArray(saStreamPres, input.pressures) ||
                            !ReadArray(saStreamVfrac, unusedFractions) || !ReadArray(saStreamFlow, input.flows)))
            return E_INVALIDARG;
        MixResult result;
        // The input is moved into the calculation and must not be used after this line.
        HRESULT hr = qv::MixStreams(session_, std::move(input), result);
        // Pressure, flow and enthalpy can be known although the mixing failed later; totalsSet
        // says so, and then they are handed back along with the failing result. Temperature,
        // vapour fraction and composition need S_OK.
        if (hr == S_OK || result.totalsSet) {
            *dbPmix = result.pressure;
            *dbFlowratemix = result.flow;
            *dbHmix = result.enthalpy;
        }
        if (hr != S_OK) return hr;
        *dbTmix = result.temperature;
        *dbVfracmix = result.vapourFraction;
        return PutArray(saMolefracmix, result.moleFractions);
    });
}

HRESULT QueryVireoObject::RetrieveStageInfo(BSTR bBlockId, LONG colNo, LONG fromStage, BSTR VapOrLiq, LONG ICStreamNo,
                                            BSTR bPAid, double* massFlow, double* dbTemp, double* dbPres,
                                            double* dbEnth, SAFEARRAY** saMoleFlow)
{
    return Shell("RetrieveStageInfo", {{"bBlockId", bBlockId}, {"VapOrLiq", VapOrLiq}, {"bPAid", bPAid}}, [&] {
        // Tested up front because the four scalars below are stored without regard to the result.
        if (!AllGiven(massFlow, dbTemp, dbPres, dbEnth, saMoleFlow)) return E_POINTER;
        StageInfo info;
        HRESULT hr =
            qv::RetrieveStageInfo(session_, StageStream(bBlockId, colNo, fromStage, VapOrLiq, ICStreamNo, bPAid), info);
        *massFlow = info.massFlow;
        *dbTemp = info.temperature;
        *dbPres = info.pressure;
        *dbEnth = info.enthalpy;
        // The scalars have been stored by now even after a failure, with whatever info held. Only
        // the mole flow array waits for S_OK; otherwise saMoleFlow is left as it was.
        return hr == S_OK ? PutArray(saMoleFlow, info.moleFlows) : hr;
    });
}

// Returns the curve's number and its points. The number is an output here and an input by value in
// GetHCurveEnthalpy and GetHCurveProperty, which read other data for a curve chosen by number.
HRESULT QueryVireoObject::GetHCurve(BSTR bBlockId, LONG colNo, LONG fromStage, LONG ICStreamNo, LONG* HCurveNo,
                                    LONG* nPoints, SAFEARRAY** saTemp, SAFEARRAY** saPres, SAFEARRAY** saVfrac,
                                    SAFEARRAY** saMassFlow)
{
    return Shell("GetHCurve", {{"bBlockId", bBlockId}}, [&] {
        if (!AllGiven(HCurveNo, nPoints, saTemp, saPres, saVfrac, saMassFlow)) return E_POINTER;
        SimCurvePoints points;
        HRESULT hr = qv::GetHCurve(session_, {sys::FromBstr(bBlockId), colNo, fromStage, ICStreamNo}, points);
        *HCurveNo = points.curveNo;
        // The curve number has already been stored at this point, so the caller gets it with a
        // failure too, while nPoints and the arrays stay unchanged.
        if (hr != S_OK) return hr;
        *nPoints = static_cast<LONG>(points.temperature.size());
        // nPoints was taken from the temperature vector, whereas each array is created with the
        // length of its own vector. All pairs in the braces must have the same type for the loop
        // to compile.
        for (auto [values, target] :
             {std::pair{&points.temperature, saTemp}, std::pair{&points.pressure, saPres},
              std::pair{&points.vapourFraction, saVfrac}, std::pair{&points.massFlow, saMassFlow}})
            if (HRESULT put = PutArray(target, *values); FAILED(put)) return put;
        return S_OK;
    });
}

HRESULT QueryVireoObject::GetHCurveEnthalpy(BSTR bBlockId, LONG colNo, LONG fromStage, LONG ICStreamNo, LONG HCurveNo,
                                            LONG* nPoints, SAFEARRAY** saHTotal, SAFEARRAY** saHLiq, SAFEARRAY** saHVap)
{
    return Shell("GetHCurveEnthalpy", {{"bBlockId", bBlockId}}, [&] {
        if (!AllGiven(nPoints, saHTotal, saHLiq, saHVap)) return E_POINTER;
        SimCurveEnthalpy enthalpy;
        HRESULT hr = qv::GetHCurveEnthalpy(session_, {sys::FromBstr(bBlockId), colNo, fromStage, ICStreamNo}, HCurveNo,
                                           enthalpy);
        // Unlike GetHCurve, nothing has been stored yet, so any result but S_OK leaves all outputs
        // alone.
        if (hr != S_OK) return hr;
        *nPoints = enthalpy.points;
        // The point count comes from the calculation's own points field, not from the length of
        // one of these three vectors.
        for (auto [values, target] : {std::pair{&enthalpy.total, saHTotal}, std::pair{&enthalpy.liquid, saHLiq},
                                      std::pair{&enthalpy.vapour, saHVap}})
            if (HRESULT put = PutArray(target, *values); FAILED(put)) return put;
        return S_OK;
    });
}

HRESULT QueryVireoObject::GetHCurveProperty(BSTR bBlockId, LONG colNo, LONG fromStage, LONG ICStreamNo, LONG HCurveNo,
                                            BSTR bPropName, LONG* nPoints, SAFEARRAY** saPropArray)
{
    return Shell("GetHCurveProperty", {{"bBlockId", bBlockId}, {"bPropName", bPropName}}, [&] {
        if (!AllGiven(nPoints, saPropArray)) return E_POINTER;
        // One vector serves for both outputs: its size becomes nPoints and its elements the array,
        // so the two agree.
        std::vector<double> values;
        HRESULT hr = qv::GetHCurveProperty(session_, {sys::FromBstr(bBlockId), colNo, fromStage, ICStreamNo}, HCurveNo,
                                           sys::FromBstr(bPropName), values);
        if (hr != S_OK) return hr;
        *nPoints = static_cast<LONG>(values.size());
        return PutArray(saPropArray, values);
    });
}

HRESULT QueryVireoObject::StreamCriticalProp(BSTR bStreamId, BSTR bPropName, double* PropValue)
{
    return Shell("StreamCriticalProp", {{"bStreamId", bStreamId}, {"bPropName", bPropName}}, [&] {
        // PropValue is dereferenced in the call below, so a null must be turned away first.
        if (!PropValue) return E_POINTER;
        return qv::StreamCriticalProp(session_, sys::FromBstr(bStreamId), sys::FromBstr(bPropName), *PropValue);
    });
}

HRESULT QueryVireoObject::StagedUnitCriticalProp(BSTR bBlockId, LONG colNo, LONG fromStage, BSTR VapOrLiq,
                                                 LONG ICStreamNo, BSTR bPAid, BSTR bPropName, double* PropValue)
{
    return Shell("StagedUnitCriticalProp",
                 {{"bBlockId", bBlockId}, {"VapOrLiq", VapOrLiq}, {"bPAid", bPAid}, {"bPropName", bPropName}}, [&] {
                     if (!PropValue) return E_POINTER;
                     // Names the stream in the same way as ComputeStagedUnitProp and
                     // RetrieveStageInfo, through StageStream, with the property name added.
                     return qv::StagedUnitCriticalProp(
                         session_, StageStream(bBlockId, colNo, fromStage, VapOrLiq, ICStreamNo, bPAid),
                         sys::FromBstr(bPropName), *PropValue);
                 });
}

HRESULT QueryVireoObject::CriticalPropWithMoleFlow(SAFEARRAY** saMoleFlow, BSTR bPropName, double* PropValue)
{
    return Shell("CriticalPropWithMoleFlow", {{"bPropName", bPropName}}, [&] {
        if (!PropValue) return E_POINTER;
        std::vector<double> moleFlows;
        // A null array is read as no flows and still reaches the calculation; E_INVALIDARG covers
        // only a wrong element type, a second dimension or data that cannot be accessed.
        if (!ReadArray(saMoleFlow, moleFlows)) return E_INVALIDARG;
        return qv::CriticalPropWithMoleFlow(session_, moleFlows, sys::FromBstr(bPropName), *PropValue);
    });
}

HRESULT QueryVireoObject::GetMoleVfrac(BSTR bStreamId, double* Value)
{
    return Shell("GetMoleVfrac", {{"bStreamId", bStreamId}}, [&] {
        if (!Value) return E_POINTER;
        // Takes only the flowsheet tree, whereas GetStreamMolefrac below needs the whole session.
        return qv::GetMoleVfrac(session_.connection.tree, sys::FromBstr(bStreamId), *Value);
    });
}

HRESULT QueryVireoObject::GetStreamMolefrac(BSTR bStreamId, LONG* nComp, SAFEARRAY** samoleFrac)
{
    return Shell("GetStreamMolefrac", {{"bStreamId", bStreamId}}, [&] {
        if (!AllGiven(nComp, samoleFrac)) return E_POINTER;
        *nComp = 0;
        std::vector<double> fractions;
        // The read fills fractions while the arguments are evaluated. PutFractions takes the
        // vector by reference and its body starts afterwards, so it sees the filled vector in
        // whatever order the arguments are evaluated.
        return PutFractions(qv::GetStreamMolefrac(session_, sys::FromBstr(bStreamId), fractions), fractions, nComp,
                            samoleFrac);
    });
}

HRESULT QueryVireoObject::GetStagedUnitStreamMolefrac(BSTR bBlockId, LONG colNo, LONG fromStage, BSTR bVapOrLiq,
                                                      LONG ICStreamNo, BSTR bPAid, LONG* nComp, SAFEARRAY** samoleFrac)
{
    return Shell("GetStagedUnitStreamMolefrac", {{"bBlockId", bBlockId}, {"bVapOrLiq", bVapOrLiq}, {"bPAid", bPAid}},
                 [&] {
                     // Once both pointers are accepted the count is set to 0, so a failed read
                     // reports no components instead of the caller's old number; the array
                     // variable is not touched then.
                     if (!AllGiven(nComp, samoleFrac)) return E_POINTER;
                     *nComp = 0;
                     std::vector<double> fractions;
                     HRESULT hr = qv::GetStagedUnitStreamMolefrac(
                         session_, StageStream(bBlockId, colNo, fromStage, bVapOrLiq, ICStreamNo, bPAid), fractions);
                     return PutFractions(hr, fractions, nComp, samoleFrac);
                 });
}

HRESULT QueryVireoObject::GetPropertyOptions(BSTR bName, BSTR bModifier, BSTR* bOpsetName, BSTR* bHernyID,
                                             BSTR* bChemistryID, BSTR* bFreeWaterID, LONG* iTrueComp, LONG* iSoluOption,
                                             BSTR* bValidPhases)
{
    return Shell("GetPropertyOptions", {{"bName", bName}, {"bModifier", bModifier}}, [&] {
        // The braces fill OptionOutputs by position. The lambda does the reading alone; testing
        // the pointers and storing the results are left to ReportOptions, as in
        // GetStreamPropertyOptions.
        return ReportOptions({bOpsetName, bHernyID, bChemistryID, bFreeWaterID, iTrueComp, iSoluOption, bValidPhases},
                             [&](PropertyOptionRecord& record) {
                                 return qv::GetPropertyOptions(session_.connection.tree, sys::FromBstr(bName),
                                                               sys::FromBstr(bModifier), record);
                             });
    });
}

HRESULT QueryVireoObject::GetStreamPropertyOptions(BSTR bName, BSTR* bOpsetName, BSTR* bHernyID, BSTR* bChemistryID,
                                                   BSTR* bFreeWaterID, LONG* iTrueComp, LONG* iSoluOption,
                                                   BSTR* bValidPhases)
{
    return Shell("GetStreamPropertyOptions", {{"bName", bName}}, [&] {
        // Differs from GetPropertyOptions only in the read: a stream is looked up by its name,
        // without a modifier.
        return ReportOptions({bOpsetName, bHernyID, bChemistryID, bFreeWaterID, iTrueComp, iSoluOption, bValidPhases},
                             [&](PropertyOptionRecord& record) {
                                 return qv::GetStreamPropertyOptions(session_.connection.tree, sys::FromBstr(bName),
                                                                     record);
                             });
    });
}

HRESULT QueryVireoObject::SetPropertyOptions(BSTR bOpsetName, BSTR bHernyID, BSTR bChemistryID, BSTR bFreeWaterID,
                                             LONG iTrueComp, LONG iSoluOption, BSTR bValidPhases)
{
    return Shell("SetPropertyOptions",
                 {{"bOpsetName", bOpsetName},
                  {"bHernyID", bHernyID},
                  {"bChemistryID", bChemistryID},
                  {"bFreeWaterID", bFreeWaterID},
                  {"bValidPhases", bValidPhases}},
                 [&] {
                     // Packs all seven arguments into one record, the same type the two getters
                     // above read into, and passes it on with the session's options. The body has
                     // no failing path of its own.
                     PropertyOptionRecord record;
                     record.opsetName = sys::FromBstr(bOpsetName);
                     record.henryId = sys::FromBstr(bHernyID);
                     record.chemistryId = sys::FromBstr(bChemistryID);
                     record.freeWaterId = sys::FromBstr(bFreeWaterID);
                     record.trueComp = iTrueComp;
                     record.soluOption = iSoluOption;
                     record.validPhases = sys::FromBstr(bValidPhases);
                     qv::SetPropertyOptions(session_.options, record);
                     return S_OK;
                 });
}

HRESULT QueryVireoObject::GetPropertyOptionList(BSTR bListName, BSTR bParseCode, BSTR* bList)
{
    return Shell("GetPropertyOptionList", {{"bListName", bListName}, {"bParseCode", bParseCode}}, [&] {
        if (!bList) return E_POINTER;
        std::string list;
        HRESULT hr = qv::GetPropertyOptionList(session_, sys::FromBstr(bListName), sys::FromBstr(bParseCode), list);
        // The text is stored only after S_OK. Otherwise *bList keeps its old content, so the
        // caller should set it to null beforehand and free it only on success.
        if (hr == S_OK) PutText(bList, list);
        return hr;
    });
}

// The input strings stay the caller's: they are converted, never freed here.
HRESULT QueryVireoObject::doCurve(BSTR blockName, BSTR blockType, BSTR heaterType, LONG side, LONG stageNo, BSTR PAName,
                                  BSTR StripName, LONG columnNo, double* TempHiLow, LONG* NPres, double* Pressure,
                                  LONG* nPoints, double* TempInOut, double* PresInOut, LONG utilSide, double duty,
                                  BSTR* vPsfName, BSTR* fileName)
{
    return Shell("doCurve",
                 {{"blockName", blockName},
                  {"blockType", blockType},
                  {"heaterType", heaterType},
                  {"PAName", PAName},
                  {"StripName", StripName}},
                 [&] {
                     // vPsfName is read and fileName written in this method. The numeric pointers
                     // are only copied into the request.
                     if (!AllGiven(vPsfName, fileName)) return E_POINTER;
                     // side is the highest index into vPsfName, not a count, so 0 is valid and
                     // means one name.
                     if (side < 0) return E_INVALIDARG;
                     BlockCurveRequest request;
                     request.blockName = sys::FromBstr(blockName);
                     request.blockType = sys::FromBstr(blockType);
                     request.heaterType = sys::FromBstr(heaterType);
                     request.paName = sys::FromBstr(PAName);
                     request.stripName = sys::FromBstr(StripName);
                     request.side = side;
                     request.stageNo = stageNo;
                     request.columnNo = columnNo;
                     request.utilSide = utilSide;
                     request.duty = duty;
                     // From here to presInOut the request holds the caller's own pointers, not
                     // copies of the numbers, so these variables must stay valid until the
                     // calculation returns.
                     request.tempHiLow = TempHiLow;
                     request.nPres = NPres;
                     request.pressure = Pressure;
                     request.nPoints = nPoints;
                     request.tempInOut = TempInOut;
                     request.presInOut = PresInOut;
                     // The upper end is included: side 1 reads vPsfName[0] and vPsfName[1]. The
                     // caller's array must therefore hold side + 1 strings.
                     for (LONG i = 0; i <= side; ++i) request.psfNames.push_back(sys::FromBstr(vPsfName[i]));
                     // Like the ids in MixStreams, these names come from an array and are not in
                     // the text list above, so they need their own check before use.
                     if (HRESULT hr = RefuseNulTexts("doCurve", "vPsfName", request.psfNames); hr != S_OK) return hr;
                     // Both callbacks let the calculation ask the extract sink when it needs an
                     // answer, without knowing the session. They capture this, so they must not be
                     // called after the object is gone.
                     request.targetProgram = [this] { return sink::GetTargetProgram(session_.extractSink); };
                     request.hotSideLocation = [this](const std::string& block) {
                         return sink::GetHotSideLocation(session_.extractSink, block);
                     };
                     std::string written;
                     HRESULT hr = qv::doCurve(session_, request, written);
                     // The file name goes to the caller only after S_OK; on any other result
                     // *fileName is left as it was.
                     if (hr == S_OK) PutText(fileName, written);
                     return hr;
                 });
}

}  // namespace qv::server
