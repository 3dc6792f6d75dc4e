// What every stand-in object shares: reference counting, the interface table
// QueryInterface answers from, and an IDispatch that offers no late-bound
// members (the server calls the simulator through its vtables).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>

#include "qv/platform/com.h"
#include "qv/platform/ref_count.h"
#include "qv/platform/system.h"

namespace qv::sim {

// Counts node and list objects alive in the process (live references).
std::atomic<LONG>& LiveNodeObjects();
// Counts application objects and class-factory locks (DllCanUnloadNow).
std::atomic<LONG>& LiveServerCount();

// Counts the calls received on the simulator's own interfaces (ISimhost,
// ISimEngine, ISimNode, ISimNodeList, the session directory, connection info)
// by every stand-in of the process: each would be one round trip for a client
// in another process. IUnknown, IDispatch, IPersistFile and the control
// interface are not counted. Never decreases.
std::atomic<std::uint64_t>& OperationCount();
// Called first by every counted method.
inline void CountOperation() { OperationCount().fetch_add(1, std::memory_order_relaxed); }

// Every object a client may hold, and every class-factory lock, holds the
// server process while it lives (the hooks of SetServerProcessHooks).
void HoldServerProcess();
void ReleaseServerProcess();

// One interface an object answers: its IID and the pointer to hand out.
struct InterfaceEntry {
    const IID* iid;
    IUnknown* pointer;
};

// Hands out the entry matching `iid` with a reference added; IUnknown is the
// first entry.
template <std::size_t N>
HRESULT QueryFromTable(const InterfaceEntry (&table)[N], REFIID iid, void** out)
{
    if (!out) return E_POINTER;
    *out = nullptr;
    for (const InterfaceEntry& e : table) {
        if (IsEqualIID(iid, *e.iid) || IsEqualIID(iid, IID_IUnknown)) {
            IUnknown* p = IsEqualIID(iid, IID_IUnknown) ? table[0].pointer : e.pointer;
            p->AddRef();
            *out = p;
            return S_OK;
        }
    }
    return E_NOINTERFACE;
}

// Runs an interface method's body so that no exception leaves the interface.
template <class Body>
HRESULT Guarded(Body&& body) noexcept
{
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

// Hands `value` out through `out`.
template <class T>
HRESULT ValueResult(T* out, std::type_identity_t<T> value) noexcept
{
    if (!out) return E_POINTER;
    *out = value;
    return S_OK;
}

// Hands the text `text()` makes out as a new BSTR the caller frees.
template <class MakeText>
HRESULT TextResult(BSTR* out, MakeText&& text) noexcept
{
    if (!out) return E_POINTER;
    *out = nullptr;
    return Guarded([&] {
        *out = qv::sys::ToBstr(text());
        return S_OK;
    });
}

// Reference counting and the empty IDispatch for an object implementing
// `Interfaces` (at least one of them derived from IDispatch). The object
// answers QueryInterface itself and is deleted by its last Release.
template <class... Interfaces>
class DispatchObject : public Interfaces... {
public:
    ULONG STDMETHODCALLTYPE AddRef() override { return refs_.Add(); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG left = refs_.Drop();
        if (left == 0) delete this;
        return left;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override
    {
        if (!count) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override
    {
        if (info) *info = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override
    {
        return DISP_E_UNKNOWNNAME;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return DISP_E_MEMBERNOTFOUND;
    }

protected:
    DispatchObject() { HoldServerProcess(); }
    virtual ~DispatchObject() { ReleaseServerProcess(); }

private:
    RefCount refs_;
};

}  // namespace qv::sim
