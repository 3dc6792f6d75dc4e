// Building call arguments for tests: VARIANTs that own their texts until the
// holder goes away.
#pragma once

#include <string>
#include <vector>

#include "qv/platform/com.h"
#include "qv/platform/system.h"

class VariantArgs {
public:
    ~VariantArgs()
    {
        // Frees the texts made by Text. For a VT_BYREF entry VariantClear leaves the target alone,
        // so it stays the caller's.
        for (VARIANT& v : args_) VariantClear(&v);
    }
    VariantArgs& Text(const char* text)
    {
        VARIANT v = Make(VT_BSTR);
        // A null text gives a VT_BSTR with a null pointer, which a callee can tell apart from an
        // allocated empty string.
        v.bstrVal = text ? qv::sys::ToBstr(text) : nullptr;
        return Push(v);
    }
    VariantArgs& I4(LONG value)
    {
        VARIANT v = Make(VT_I4);
        v.lVal = value;
        return Push(v);
    }
    VariantArgs& R8(double value)
    {
        VARIANT v = Make(VT_R8);
        v.dblVal = value;
        return Push(v);
    }
    VariantArgs& Bool(bool value)
    {
        VARIANT v = Make(VT_BOOL);
        // VARIANT_TRUE is -1, not 1, so a C++ bool cannot simply be assigned.
        v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
        return Push(v);
    }
    // A reference the caller keeps alive (not cleared here).
    VariantArgs& Ref(VARTYPE vt, void* target)
    {
        VARIANT v = Make(vt | VT_BYREF);
        v.byref = target;
        return Push(v);
    }
    const std::vector<VARIANT>& args() const { return args_; }

private:
    static VARIANT Make(VARTYPE vt)
    {
        VARIANT v;
        VariantInit(&v);
        v.vt = vt;
        return v;
    }
    VariantArgs& Push(const VARIANT& v)
    {
        // Copies the struct bit by bit; from here on the vector's entry owns the BSTR.
        args_.push_back(v);
        return *this;
    }
    std::vector<VARIANT> args_;
};
