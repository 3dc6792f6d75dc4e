// The view of the stand-ins of a local server process (vxwnsim.exe), for a
// client in another process: what the module's exports (module_view.h) tell a
// client that shares the process with the stand-ins. The server process
// registers one view object as the active object of CLSID_VxwnProcessView
// (weakly: it keeps nothing alive); a client that holds it keeps the process,
// and with it the journal of recorded calls, alive. No running server process:
// no active object, and no stand-in to report.
#pragma once

#include <cstdint>

#include "qv/platform/com.h"

namespace qv::sim {

inline constexpr CLSID CLSID_VxwnProcessView = {
    0x3e0c9b52, 0x71d4, 0x4a8e, {0xb6, 0x2f, 0x0d, 0x95, 0x4c, 0x1a, 0x38, 0x02}};
inline constexpr IID IID_IVxwnProcessView = {
    0x3e0c9b52, 0x71d4, 0x4a8e, {0xb6, 0x2f, 0x0d, 0x95, 0x4c, 0x1a, 0x38, 0x03}};
// The stand-in's type library, embedded in vxwnsim.exe.
inline constexpr GUID LIBID_VxwnSimLib = {0x3e0c9b52, 0x71d4, 0x4a8e, {0xb6, 0x2f, 0x0d, 0x95, 0x4c, 0x1a, 0x38, 0x04}};

// The same answers as the module's exports of module_view.h. Texts are BSTRs
// the caller frees.
struct IVxwnProcessView : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE LiveReferences(LONG* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE LiveSimulators(LONG* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE Operations(std::uint64_t* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE TakeRecordedCalls(BSTR* jsonLines) = 0;
    virtual HRESULT STDMETHODCALLTYPE SimulatorStates(BSTR* jsonLines) = 0;
    virtual HRESULT STDMETHODCALLTYPE SimulatorNumber(IUnknown* object, LONG* number) = 0;

protected:
    ~IVxwnProcessView() = default;
};

}  // namespace qv::sim
