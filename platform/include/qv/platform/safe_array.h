// SafeArray: owns one SAFEARRAY and destroys it exactly once, as ComPtr owns a
// reference. An array made or received above this layer lives in one until it is
// handed on (Detach), so that no code above this layer destroys one by hand.
#pragma once

#include <utility>

#include "qv/platform/com.h"

namespace qv {

class SafeArray {
public:
    SafeArray() = default;
    // Takes over an array the caller owns (null is allowed).
    static SafeArray Adopt(SAFEARRAY* raw)
    {
        SafeArray a;
        a.value_ = raw;
        return a;
    }
    SafeArray(SafeArray&& other) noexcept : value_(std::exchange(other.value_, nullptr)) {}
    SafeArray& operator=(SafeArray&& other) noexcept
    {
        if (this != &other) {
            Reset();
            value_ = std::exchange(other.value_, nullptr);
        }
        return *this;
    }
    SafeArray(const SafeArray&) = delete;
    SafeArray& operator=(const SafeArray&) = delete;
    ~SafeArray() { Reset(); }

    void Reset()
    {
        if (SAFEARRAY* held = std::exchange(value_, nullptr)) SafeArrayDestroy(held);
    }
    // Hands the array to the caller, who now destroys it.
    SAFEARRAY* Detach() { return std::exchange(value_, nullptr); }
    SAFEARRAY* Get() const { return value_; }
    explicit operator bool() const { return value_ != nullptr; }
    // For out-parameters: destroys what is held and returns the slot to fill.
    SAFEARRAY** Receive()
    {
        Reset();
        return &value_;
    }
    // For in/out parameters: the slot itself; the callee may replace what it holds.
    SAFEARRAY** InOut() { return &value_; }

private:
    SAFEARRAY* value_ = nullptr;
};

}  // namespace qv
