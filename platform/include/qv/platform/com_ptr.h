// ComPtr<T>: owns one reference to an automation object and releases it exactly
// once. Used for every simulator node, list and object so that no code above
// this layer calls Release() by hand.
#pragma once

#include <utility>

#include "qv/platform/com.h"

namespace qv {

template <class T>
class ComPtr {
public:
    ComPtr() = default;
    ComPtr(std::nullptr_t) {}
    // Takes over a reference the caller already owns (the result of a Get/Query call).
    static ComPtr Adopt(T* raw)
    {
        ComPtr p;
        p.ptr_ = raw;
        return p;
    }
    // Adds a reference of its own.
    static ComPtr Share(T* raw)
    {
        if (raw) raw->AddRef();
        return Adopt(raw);
    }
    ComPtr(const ComPtr& other) : ptr_(other.ptr_)
    {
        if (ptr_) ptr_->AddRef();
    }
    ComPtr(ComPtr&& other) noexcept : ptr_(std::exchange(other.ptr_, nullptr)) {}
    ComPtr& operator=(ComPtr other) noexcept
    {
        std::swap(ptr_, other.ptr_);
        return *this;
    }
    ~ComPtr() { Reset(); }

    void Reset()
    {
        if (ptr_) std::exchange(ptr_, nullptr)->Release();
    }
    // Hands the reference to the caller, who now releases it.
    T* Detach() { return std::exchange(ptr_, nullptr); }
    T* Get() const { return ptr_; }
    T* operator->() const { return ptr_; }
    explicit operator bool() const { return ptr_ != nullptr; }
    // For out-parameters: releases what is held and returns the slot to fill.
    T** Receive()
    {
        Reset();
        return &ptr_;
    }
    void** ReceiveVoid() { return reinterpret_cast<void**>(Receive()); }

    // QueryInterface into another owning pointer; null on failure.
    template <class U>
    ComPtr<U> As(REFIID iid, HRESULT* result = nullptr) const
    {
        ComPtr<U> out;
        HRESULT hr = ptr_ ? ptr_->QueryInterface(iid, out.ReceiveVoid()) : E_POINTER;
        if (result) *result = hr;
        if (FAILED(hr)) out.Reset();
        return out;
    }

private:
    T* ptr_ = nullptr;
};

}  // namespace qv
