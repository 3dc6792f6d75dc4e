// Property options and property calculations. Until the property computation
// bridge is part of the module they answer with the connection guard's result.
#include "com/query_vireo_object.h"

namespace qv::server {

HRESULT QueryVireoObject::ComputeStreamProp(BSTR, double, double, double, double, LONG, double, LONG, double, LONG,
                                            SAFEARRAY**, SAFEARRAY**, SAFEARRAY**, SAFEARRAY**, SAFEARRAY**,
                                            SAFEARRAY**)
{
    return NotAvailable("ComputeStreamProp");
}

HRESULT QueryVireoObject::ComputePropWithMoleFlow(SAFEARRAY**, double, double, double, double, LONG, double, LONG,
                                                  double, LONG, SAFEARRAY**, SAFEARRAY**, SAFEARRAY**, SAFEARRAY**,
                                                  SAFEARRAY**, SAFEARRAY**)
{
    return NotAvailable("ComputePropWithMoleFlow");
}

HRESULT QueryVireoObject::ComputeStagedUnitProp(BSTR, LONG, LONG, BSTR, LONG, BSTR, double, double, double, double,
                                                LONG, double, LONG, double, double*, LONG, SAFEARRAY**, SAFEARRAY**,
                                                SAFEARRAY**, SAFEARRAY**, SAFEARRAY**, SAFEARRAY**)
{
    return NotAvailable("ComputeStagedUnitProp");
}

HRESULT QueryVireoObject::FlashStream(BSTR, double*, double*, double*, double*, double, LONG)
{
    return NotAvailable("FlashStream");
}

HRESULT QueryVireoObject::FlashWithMoleFrac(SAFEARRAY**, double*, double*, double*, double*, double, LONG)
{
    return NotAvailable("FlashWithMoleFrac");
}

HRESULT QueryVireoObject::MixStreams(LONG, SAFEARRAY**, SAFEARRAY**, SAFEARRAY**, SAFEARRAY**, SAFEARRAY**, double*,
                                     double*, double*, double*, double*, SAFEARRAY**, LONG)
{
    return NotAvailable("MixStreams");
}

HRESULT QueryVireoObject::RetrieveStageInfo(BSTR, LONG, LONG, BSTR, LONG, BSTR, double*, double*, double*, double*,
                                            SAFEARRAY**)
{
    return NotAvailable("RetrieveStageInfo");
}

HRESULT QueryVireoObject::GetHCurve(BSTR, LONG, LONG, LONG, LONG*, LONG*, SAFEARRAY**, SAFEARRAY**, SAFEARRAY**,
                                    SAFEARRAY**)
{
    return NotAvailable("GetHCurve");
}

HRESULT QueryVireoObject::GetHCurveEnthalpy(BSTR, LONG, LONG, LONG, LONG, LONG*, SAFEARRAY**, SAFEARRAY**,
                                            SAFEARRAY**)
{
    return NotAvailable("GetHCurveEnthalpy");
}

HRESULT QueryVireoObject::GetHCurveProperty(BSTR, LONG, LONG, LONG, LONG, BSTR, LONG*, SAFEARRAY**)
{
    return NotAvailable("GetHCurveProperty");
}

HRESULT QueryVireoObject::StreamCriticalProp(BSTR, BSTR, double*) { return NotAvailable("StreamCriticalProp"); }

HRESULT QueryVireoObject::StagedUnitCriticalProp(BSTR, LONG, LONG, BSTR, LONG, BSTR, BSTR, double*)
{
    return NotAvailable("StagedUnitCriticalProp");
}

HRESULT QueryVireoObject::CriticalPropWithMoleFlow(SAFEARRAY**, BSTR, double*)
{
    return NotAvailable("CriticalPropWithMoleFlow");
}

HRESULT QueryVireoObject::GetMoleVfrac(BSTR, double*) { return NotAvailable("GetMoleVfrac"); }

HRESULT QueryVireoObject::CheckStreamFlashCodes(BSTR, double*, double*, double*, double*, INT*, double*, double*,
                                                double*, double*, INT*, LONG, LONG*)
{
    return NotAvailable("CheckStreamFlashCodes");
}

HRESULT QueryVireoObject::GetPropertyOptions(BSTR, BSTR, BSTR*, BSTR*, BSTR*, BSTR*, LONG*, LONG*, BSTR*)
{
    return NotAvailable("GetPropertyOptions");
}

HRESULT QueryVireoObject::SetPropertyOptions(BSTR, BSTR, BSTR, BSTR, LONG, LONG, BSTR)
{
    return NotAvailable("SetPropertyOptions");
}

HRESULT QueryVireoObject::GetPropertyOptionList(BSTR, BSTR, BSTR*) { return NotAvailable("GetPropertyOptionList"); }

HRESULT QueryVireoObject::GetStreamPropertyOptions(BSTR, BSTR*, BSTR*, BSTR*, BSTR*, LONG*, LONG*, BSTR*)
{
    return NotAvailable("GetStreamPropertyOptions");
}

HRESULT QueryVireoObject::GetStreamMolefrac(BSTR, LONG*, SAFEARRAY**) { return NotAvailable("GetStreamMolefrac"); }

HRESULT QueryVireoObject::GetStagedUnitStreamMolefrac(BSTR, LONG, LONG, BSTR, LONG, BSTR, LONG*, SAFEARRAY**)
{
    return NotAvailable("GetStagedUnitStreamMolefrac");
}

HRESULT QueryVireoObject::doCurve(BSTR, BSTR, BSTR, LONG, LONG, BSTR, BSTR, LONG, double*, LONG*, double*, LONG*,
                                  double*, double*, LONG, double, BSTR*, BSTR*)
{
    return NotAvailable("doCurve");
}

}  // namespace qv::server
