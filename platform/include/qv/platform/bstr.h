// Bstr: owns one BSTR and frees it exactly once, as ComPtr owns a reference.
// Every text handed to or received from an automation call is held in one, so
// that no code above this layer frees a BSTR by hand.
#pragma once

#include <string>
#include <utility>

#include "qv/platform/com.h"
#include "qv/platform/system.h"

namespace qv {

class Bstr {
public:
    Bstr() = default;
    // A new BSTR holding `text` (code-page conversion as sys::ToBstr).
    explicit Bstr(const std::string& text) : value_(sys::ToBstr(text)) {}
    // Takes over a BSTR the caller owns.
    static Bstr Adopt(BSTR raw)
    {
        Bstr b;
        b.value_ = raw;
        return b;
    }
    Bstr(Bstr&& other) noexcept : value_(std::exchange(other.value_, nullptr)) {}
    Bstr& operator=(Bstr&& other) noexcept
    {
        if (this != &other) {
            Reset();
            value_ = std::exchange(other.value_, nullptr);
        }
        return *this;
    }
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    ~Bstr() { Reset(); }

    void Reset()
    {
        if (value_) SysFreeString(std::exchange(value_, nullptr));
    }
    // Hands the BSTR to the caller, who now frees it.
    BSTR Detach() { return std::exchange(value_, nullptr); }
    BSTR Get() const { return value_; }
    // For out-parameters: frees what is held and returns the slot to fill.
    BSTR* Receive()
    {
        Reset();
        return &value_;
    }
    // For in/out parameters: the slot itself; the callee may replace what it holds.
    BSTR* InOut() { return &value_; }
    // The text; a null BSTR reads as empty.
    std::string Text() const { return sys::FromBstr(value_); }

private:
    BSTR value_ = nullptr;
};

}  // namespace qv
