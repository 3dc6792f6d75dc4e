// VARIANTs for the arguments of test calls. The single-value builders make a
// VARIANT in one expression for tables of arguments; a text one owns its BSTR,
// so the test hands it to a qv::Variant (Adopt) or keeps its owner beside it.
// VariantArgs builds a whole argument list that owns what it holds.
// Header-only; link qv_platform.
#pragma once

#include <string>
#include <vector>

#include "qv/platform/com.h"
#include "qv/platform/system.h"
#include "qv/platform/variant.h"

namespace qv::test {

inline VARIANT I4(LONG value) { return Variant::FromI4(value).Detach(); }
inline VARIANT R8(double value) { return Variant::FromR8(value).Detach(); }
inline VARIANT Text(const std::string& text) { return Variant::FromText(text).Detach(); }

// A by-reference VARIANT of `type` pointing at `target`.
inline VARIANT Ref(VARTYPE type, void* target)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BYREF | type;
    v.byref = target;
    return v;
}

// The arguments of one call in call order; texts live as long as the list.
class VariantArgs {
public:
    // A null `text` is a null BSTR.
    VariantArgs& Text(const char* text) { return Own(text ? Variant::FromText(text) : Variant::FromBstr(Bstr())); }
    VariantArgs& I4(LONG value) { return Own(Variant::FromI4(value)); }
    VariantArgs& R8(double value) { return Own(Variant::FromR8(value)); }
    VariantArgs& Bool(bool value) { return Own(Variant::FromBool(value)); }
    // A reference the caller keeps alive.
    VariantArgs& Ref(VARTYPE vt, void* target)
    {
        args_.push_back(test::Ref(vt, target));
        return *this;
    }
    const std::vector<VARIANT>& args() const { return args_; }

private:
    VariantArgs& Own(Variant value)
    {
        args_.push_back(value.Get());  // the same value; `owned_` clears it
        owned_.push_back(std::move(value));
        return *this;
    }
    std::vector<Variant> owned_;
    std::vector<VARIANT> args_;
};

}  // namespace qv::test
