// One argument of a late-bound call, converted into what the vtable method
// takes: a value of its own (BSTR, long, double, IDispatch*, narrow text) or a
// pointer for the pointer parameters. Results that go to a VT_BYREF|VT_VARIANT
// argument are written back after the call.
#pragma once

#include <string>

#include "qv/platform/variant.h"
#include "qvarnex/type_library.h"

namespace qv::server {

class ArgSlot {
public:
    ArgSlot() = default;
    ~ArgSlot();
    ArgSlot(const ArgSlot&) = delete;
    ArgSlot& operator=(const ArgSlot&) = delete;

    // Converts `arg` for a parameter of this description; DISP_E_TYPEMISMATCH
    // (or the conversion's own failure) when it cannot be used, E_INVALIDARG
    // (with a warning naming `method`) for narrow text that holds a NUL.
    HRESULT Prepare(const char* method, const qvarnex::ParamInfo& param, VARIANT& arg);
    // Hands the results of the call back to a VT_BYREF|VT_VARIANT argument.
    void WriteBack();

    // The converted value, or the storage behind `pointer`.
    const VARIANT& value() const { return value_.Get(); }

    std::string narrow;       // text of an LPSTR parameter
    void* pointer = nullptr;  // what a pointer parameter receives
    static constexpr std::size_t kUnknownCount = ~std::size_t{0};
    std::size_t count = 0;  // elements behind `pointer` for a C array parameter

private:
    HRESULT ConvertValue(const VARIANT& arg, VARTYPE type);
    HRESULT PrepareScalarRef(VARIANT& arg, VARTYPE type, bool readIn);
    HRESULT PrepareElements(VARIANT& arg, VARTYPE elementType);
    HRESULT PrepareArrayIn(VARIANT& arg, VARTYPE elementType);
    HRESULT PrepareArrayOut(VARIANT& arg);

    Variant value_;
    VARIANT* writeBack_ = nullptr;   // VT_BYREF|VT_VARIANT argument receiving `value`
    SAFEARRAY* accessed_ = nullptr;  // array whose data is lent to the call
};

}  // namespace qv::server
