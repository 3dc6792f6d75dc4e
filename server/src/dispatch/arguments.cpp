#include "dispatch/arguments.h"

#include "com/text_arguments.h"
#include "qv/platform/system.h"

namespace qv::server {

namespace {

using qvarnex::ParamKind;

// The VARIANT a VT_BYREF|VT_VARIANT argument refers to, else the argument
// (a null reference was refused before).
VARIANT& Referenced(VARIANT& arg) { return arg.vt == (VT_BYREF | VT_VARIANT) ? *arg.pvarVal : arg; }

bool SameElements(VARTYPE actual, VARTYPE wanted)
{
    // SAFEARRAY(int) of the type library: 32-bit integers of either tag.
    if (wanted == VT_I4) return actual == VT_I4 || actual == VT_INT;
    return actual == wanted;
}

}  // namespace

ArgSlot::~ArgSlot()
{
    WriteBack();  // an array taken from the caller goes back even when the call never ran
    if (accessed_) SafeArrayUnaccessData(accessed_);
}

HRESULT ArgSlot::ConvertValue(const VARIANT& arg, VARTYPE type)
{
    if ((arg.vt & VT_BYREF) && !arg.byref) return DISP_E_TYPEMISMATCH;
    Variant plain;
    // The source is only read; Windows declares it without const.
    HRESULT hr = VariantCopyInd(plain.Receive(), const_cast<VARIANT*>(&arg));
    if (SUCCEEDED(hr)) hr = VariantChangeType(value_.InOut(), plain.InOut(), 0, type);
    return FAILED(hr) ? DISP_E_TYPEMISMATCH : S_OK;
}

HRESULT ArgSlot::Prepare(const char* method, const qvarnex::ParamInfo& param, VARIANT& arg)
{
    if ((arg.vt & VT_BYREF) && !arg.byref) return DISP_E_TYPEMISMATCH;
    switch (param.kind) {
        case ParamKind::BstrIn:
            return ConvertValue(arg, VT_BSTR);
        case ParamKind::LongIn:
            return ConvertValue(arg, VT_I4);
        case ParamKind::DoubleIn:
            return ConvertValue(arg, VT_R8);
        case ParamKind::DispatchIn: {
            const VARIANT& given = Referenced(arg);
            if (given.vt == VT_EMPTY || given.vt == VT_NULL) return S_OK;  // a null object
            return ConvertValue(given, VT_DISPATCH);
        }
        case ParamKind::LpstrIn: {
            HRESULT hr = ConvertValue(arg, VT_BSTR);
            if (FAILED(hr)) return hr;
            // A narrow text ends at its first NUL: one inside would cut it unseen.
            narrow = sys::FromBstr(value_.Get().bstrVal);
            return RefuseNulTexts(method, {{param.name.data(), value_.Get().bstrVal}});
        }
        case ParamKind::VariantIn:
            pointer = &Referenced(arg);
            return S_OK;
        case ParamKind::LongOut:
            return PrepareScalarRef(arg, VT_I4, false);
        case ParamKind::LongInOut:
            return PrepareScalarRef(arg, VT_I4, true);
        case ParamKind::IntInOut:
            return PrepareScalarRef(arg, VT_I4, true);
        case ParamKind::DoubleOut:
            return PrepareScalarRef(arg, VT_R8, false);
        case ParamKind::DoubleInOut:
            return PrepareScalarRef(arg, VT_R8, true);
        case ParamKind::BstrOut:
            return PrepareScalarRef(arg, VT_BSTR, false);
        case ParamKind::CArrayIn:
        case ParamKind::CArrayInOut:
            return PrepareElements(arg, param.elementType);
        case ParamKind::BstrArrayIn:
            return PrepareElements(arg, VT_BSTR);
        case ParamKind::SafeArrayIn:
            return PrepareArrayIn(arg, param.elementType);
        case ParamKind::SafeArrayOut:
            return PrepareArrayOut(arg);
    }
    return DISP_E_TYPEMISMATCH;
}

// A pointer to one value: the caller's own (VT_BYREF of the type; for
// 32-bit integers also VT_INT), or `value` written back into a by-reference
// VARIANT.
HRESULT ArgSlot::PrepareScalarRef(VARIANT& arg, VARTYPE type, bool readIn)
{
    if (arg.vt == (VT_BYREF | type) || (type == VT_I4 && arg.vt == (VT_BYREF | VT_INT))) {
        if (!arg.byref) return DISP_E_TYPEMISMATCH;
        pointer = arg.byref;
        return S_OK;
    }
    if (arg.vt != (VT_BYREF | VT_VARIANT) || !arg.pvarVal) return DISP_E_TYPEMISMATCH;
    if (readIn) {
        if (FAILED(ConvertValue(*arg.pvarVal, type))) return DISP_E_TYPEMISMATCH;
    } else {
        value_.InOut()->vt = type;
        value_.InOut()->llVal = 0;
    }
    writeBack_ = arg.pvarVal;
    pointer = &value_.InOut()->llVal;
    return S_OK;
}

// A pointer to the first element of the caller's values: a by-reference value
// of the element type, or the data of an array of that type.
HRESULT ArgSlot::PrepareElements(VARIANT& arg, VARTYPE elementType)
{
    VARIANT& given = Referenced(arg);
    if (given.vt == (VT_BYREF | elementType) && given.byref) {
        pointer = given.byref;
        count = kUnknownCount;  // the first of the caller's elements, however many follow
        return S_OK;
    }
    SAFEARRAY* array = nullptr;
    VARTYPE type = given.vt & ~VT_BYREF;
    if (type == (VT_ARRAY | elementType)) array = (given.vt & VT_BYREF) ? *given.pparray : given.parray;
    if (!array || FAILED(SafeArrayAccessData(array, &pointer))) return DISP_E_TYPEMISMATCH;
    accessed_ = array;
    count = 1;
    for (USHORT d = 0; d < array->cDims; ++d) count *= array->rgsabound[d].cElements;
    return S_OK;
}

// A SAFEARRAY** to the caller's array of the element type (a missing array
// passes as a null array).
HRESULT ArgSlot::PrepareArrayIn(VARIANT& arg, VARTYPE elementType)
{
    VARIANT& given = Referenced(arg);
    if (given.vt == VT_EMPTY || given.vt == VT_NULL) {
        value_.InOut()->parray = nullptr;
        pointer = &value_.InOut()->parray;
        return S_OK;
    }
    if (!(given.vt & VT_ARRAY) || !SameElements(given.vt & VT_TYPEMASK, elementType)) return DISP_E_TYPEMISMATCH;
    pointer = (given.vt & VT_BYREF) ? static_cast<void*>(given.pparray) : static_cast<void*>(&given.parray);
    return pointer ? S_OK : DISP_E_TYPEMISMATCH;
}

// A SAFEARRAY** that receives an array of doubles: the caller's own slot, or a
// by-reference VARIANT that gets the array after the call.
HRESULT ArgSlot::PrepareArrayOut(VARIANT& arg)
{
    if (arg.vt == (VT_BYREF | VT_ARRAY | VT_R8) && arg.pparray) {
        pointer = arg.pparray;
        return S_OK;
    }
    if (arg.vt != (VT_BYREF | VT_VARIANT) || !arg.pvarVal) return DISP_E_TYPEMISMATCH;
    VARIANT& target = *arg.pvarVal;
    VARIANT& held = *value_.InOut();
    if (target.vt == (VT_ARRAY | VT_R8)) {
        held.parray = target.parray;  // handed to the call, which may replace it
        target.vt = VT_EMPTY;
    } else {
        Variant::Store(target, Variant());
        held.parray = nullptr;
    }
    held.vt = VT_ARRAY | VT_R8;
    writeBack_ = &target;
    pointer = &held.parray;
    return S_OK;
}

void ArgSlot::WriteBack()
{
    if (!writeBack_) return;
    if (value_.Type() == (VT_ARRAY | VT_R8) && !value_.Get().parray) value_.InOut()->vt = VT_EMPTY;
    Variant::Store(*writeBack_, std::move(value_));
    writeBack_ = nullptr;
}

}  // namespace qv::server
