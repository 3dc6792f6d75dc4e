// IDispatch for IQueryVireo, driven by the type library table: names to DISPIDs
// and late-bound calls converted into vtable calls.
//
// Invoke rules: the riid is IID_NULL; wFlags includes DISPATCH_METHOD (or
// DISPATCH_PROPERTYGET, which script hosts combine with it); the argument count
// equals the method's parameter count (DISP_E_BADPARAMCOUNT); named arguments
// use the parameter DISPIDs of GetIDsOfNames (the zero-based positions). Values
// are converted with VariantChangeType (DISP_E_TYPEMISMATCH and puArgErr on
// failure); pointer parameters take a by-reference VARIANT of their own type or
// VT_BYREF|VT_VARIANT, which receives the result; array parameters take a
// SAFEARRAY of their element type. The method's own result is Invoke's result.
#pragma once

#include "qvarnex/query_vireo.h"

namespace qv::server {

// rgszNames[0] is a method name, the others its parameter names; case is
// ignored. Unknown names get DISPID_UNKNOWN and DISP_E_UNKNOWNNAME.
HRESULT IdsOfNames(LPOLESTR* names, UINT count, DISPID* ids);
HRESULT InvokeMethod(qvarnex::IQueryVireo* object, DISPID dispid, WORD flags, DISPPARAMS* params, VARIANT* result,
                     UINT* argErr);

}  // namespace qv::server
