// Variant: owns one VARIANT and clears it exactly once (freeing a text, an
// array or a reference it holds), as ComPtr owns a reference. Every VARIANT
// received from an automation call, and every argument that owns what it holds,
// lives in one, so that no code above this layer clears a VARIANT by hand.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "qv/platform/bstr.h"
#include "qv/platform/com.h"
#include "qv/platform/safe_array.h"
#include "qv/platform/system.h"

namespace qv {

class Variant {
public:
    Variant() { VariantInit(&value_); }
    static Variant FromText(const std::string& text)
    {
        Variant v;
        v.value_.vt = VT_BSTR;
        v.value_.bstrVal = sys::ToBstr(text);
        return v;
    }
    static Variant FromI4(std::int32_t number)
    {
        Variant v;
        v.value_.vt = VT_I4;
        v.value_.lVal = number;
        return v;
    }
    static Variant FromR8(double number)
    {
        Variant v;
        v.value_.vt = VT_R8;
        v.value_.dblVal = number;
        return v;
    }
    static Variant FromBool(bool flag)
    {
        Variant v;
        v.value_.vt = VT_BOOL;
        v.value_.boolVal = flag ? VARIANT_TRUE : VARIANT_FALSE;
        return v;
    }
    // VT_BSTR taking over `text` (a null BSTR stays null).
    static Variant FromBstr(Bstr text)
    {
        Variant v;
        v.value_.vt = VT_BSTR;
        v.value_.bstrVal = text.Detach();
        return v;
    }
    // VT_ARRAY | elementType taking over `array`.
    static Variant FromArray(SafeArray array, VARTYPE elementType)
    {
        Variant v;
        v.value_.vt = VT_ARRAY | elementType;
        v.value_.parray = array.Detach();
        return v;
    }
    // Takes over what `raw` holds; the caller no longer clears it.
    static Variant Adopt(const VARIANT& raw)
    {
        Variant v;
        v.value_ = raw;
        return v;
    }
    // Replaces what a VARIANT owned elsewhere holds (a caller's in/out argument):
    // clears it, then hands it what `with` held.
    static void Store(VARIANT& slot, Variant with)
    {
        VariantClear(&slot);
        slot = with.Detach();
    }
    Variant(Variant&& other) noexcept : value_(other.value_) { VariantInit(&other.value_); }
    Variant& operator=(Variant&& other) noexcept
    {
        if (this != &other) {
            Reset();
            value_ = other.value_;
            VariantInit(&other.value_);
        }
        return *this;
    }
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;
    ~Variant() { Reset(); }

    // Plain numbers and the empty value own nothing: they are cleared here,
    // without the call (the reads of a tree make millions of them).
    void Reset()
    {
        switch (value_.vt) {
            case VT_EMPTY:
            case VT_I4:
            case VT_R8:
            case VT_BOOL:
                value_.vt = VT_EMPTY;
                break;
            default:
                VariantClear(&value_);
        }
    }
    // Hands what is held to the caller, who now clears it; this one is left empty.
    VARIANT Detach()
    {
        VARIANT out = value_;
        VariantInit(&value_);
        return out;
    }
    // Passed by value to calls that only read it; ownership stays here.
    const VARIANT& Get() const { return value_; }
    // For out-parameters: clears what is held and returns the slot to fill.
    VARIANT* Receive()
    {
        Reset();
        return &value_;
    }
    // For in/out parameters: the VARIANT itself; the callee may replace what it holds.
    VARIANT* InOut() { return &value_; }

    VARTYPE Type() const { return value_.vt; }
    bool IsI4() const { return value_.vt == VT_I4; }
    bool IsR8() const { return value_.vt == VT_R8; }
    bool IsBool() const { return value_.vt == VT_BOOL; }
    bool IsText() const { return value_.vt == VT_BSTR; }
    std::int32_t I4() const { return value_.lVal; }
    double R8() const { return value_.dblVal; }
    bool Bool() const { return value_.boolVal != VARIANT_FALSE; }
    // The text of a VT_BSTR (a null BSTR reads as empty); empty for any other type.
    std::string Text() const { return IsText() ? sys::FromBstr(value_.bstrVal) : std::string(); }

private:
    VARIANT value_;
};

}  // namespace qv
