// The simulator stand-in: an automation server that answers the simulator's
// operations (ISimhost, ISimEngine, ISimNode, ISimNodeList, the running-session
// directory) over a case document, plus a control interface for tests and the
// qvarnex client to load cases and see what the server asked of it.
//
// Two ways to get one:
// - through class activation: "Vxwn.Document" and "Vxwn.Document.38.0"
//   (CLSID_VxwnDocument) are served as a local server, on Windows by the
//   program vxwnsim.exe and elsewhere by the module vxwnsim loaded in process;
// - in process, for code that links the library qv_simulator directly:
//   qv::sim::CreateSimulator(), no registry needed.
//
// Every object answers IUnknown and IDispatch; the application object also
// answers ISimhost, ISimEngine, ISimSessionDirectory, IPersistFile (Load binds a
// case file) and IVxwnStandIn.
#pragma once

#include <cstdint>
#include <string>

#include "qv/contracts/sim_api.h"
#include "qv/platform/com.h"

namespace qv::sim {

inline constexpr CLSID CLSID_VxwnDocument = {
    0x3e0c9b52, 0x71d4, 0x4a8e, {0xb6, 0x2f, 0x0d, 0x95, 0x4c, 0x1a, 0x38, 0x00}};
inline constexpr IID IID_IVxwnStandIn = {0x3e0c9b52, 0x71d4, 0x4a8e, {0xb6, 0x2f, 0x0d, 0x95, 0x4c, 0x1a, 0x38, 0x01}};

inline constexpr const wchar_t* kProgId = L"Vxwn.Document";
inline constexpr const wchar_t* kVersionedProgId = L"Vxwn.Document.38.0";
// Release reported by GetVersion unless the case or SetVersion says otherwise.
inline constexpr const char* kDefaultVersion = "38.0";
// Case-file extensions registered to kProgId.
inline constexpr const char* kCaseExtensions[] = {".vxw", ".vxwz", ".bkp", ".vxrbkp", ".vxprop"};

// Control interface of the stand-in (not part of the simulator's own API).
// Texts are BSTRs the caller frees; out-parameters are always set (empty text,
// 0) even when the call fails.
struct IVxwnStandIn : IUnknown {
    // Loads a case file as OpenCaseSpec would (.vxwz archives are unpacked).
    // On failure the current case stays loaded, the result is E_FAIL and
    // `errorText` holds one "FILE:LINE: reason" line per problem.
    virtual HRESULT STDMETHODCALLTYPE LoadCase(BSTR path, BSTR* errorText) = 0;
    // Loads a case from text; `sourceName` stands for the file in error lines
    // and its folder becomes the working folder (empty: none).
    virtual HRESULT STDMETHODCALLTYPE LoadCaseText(BSTR text, BSTR sourceName, BSTR* errorText) = 0;
    // Node and list objects alive in the whole process (all stand-ins).
    virtual HRESULT STDMETHODCALLTYPE LiveReferences(LONG* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE IsVisible(VARIANT_BOOL* visible) = 0;
    // The highlighted node paths, one per line (LF), in the order highlighted.
    virtual HRESULT STDMETHODCALLTYPE Highlights(BSTR* paths) = 0;
    // The state-changing calls of this stand-in not taken yet (by this or by
    // TakeAllRecordedCalls), one JSON object per line (LF-terminated), e.g.
    // {"call":"SetVisible","visible":false}.
    virtual HRESULT STDMETHODCALLTYPE TakeRecordedCalls(BSTR* jsonLines) = 0;
    // The working folder GetWorkingFolder reports; S_FALSE and empty text when
    // it reports none.
    virtual HRESULT STDMETHODCALLTYPE WorkingFolder(BSTR* folder) = 0;
    // Overrides the release GetVersion reports (a running session of another
    // release).
    virtual HRESULT STDMETHODCALLTYPE SetVersion(BSTR version) = 0;
    // The error text of the last failed open (OpenCaseSpec, Load, LoadCase).
    virtual HRESULT STDMETHODCALLTYPE LastError(BSTR* errorText) = 0;

protected:
    ~IVxwnStandIn() = default;
};

// Registers "Vxwn.Document" and "Vxwn.Document.38.0" for CLSID_VxwnDocument
// with `localServer` as the class's LocalServer32 value, and the case-file
// extensions for the class; unregistering removes them (an extension only
// while it still names the class).
HRESULT RegisterSimulatorClass(const std::string& localServer);
HRESULT UnregisterSimulatorClass();

// Creates a new stand-in application object holding an empty document; the
// caller owns the one reference. E_POINTER for a null `out`.
HRESULT CreateSimulator(ISimhost** out);
// The class factory of CLSID_VxwnDocument (what the module's DllGetClassObject hands out).
HRESULT GetSimulatorClassFactory(REFIID iid, void** out);
// Node and list objects alive in the process, as IVxwnStandIn::LiveReferences.
LONG LiveReferences();
// Application objects and class-factory locks alive (DllCanUnloadNow).
LONG LiveServerObjects();
// Calls received so far on the simulator's own interfaces (ISimhost,
// ISimEngine, ISimNode, ISimNodeList, the session directory, connection info)
// by every stand-in of the process, each method call counted once: the round
// trips a client in another process would make. IUnknown, IDispatch,
// IPersistFile and IVxwnStandIn calls are not counted. Never decreases.
std::uint64_t Operations();

// Tells the calls on nodes and lists a reader needs from those it could have
// saved, from StartCallTally to StopCallTally (for benchmarks; it costs a
// lookup in a table per call while it runs). `repeated`: calls that read
// what was read before (the same node or list, method and arguments, failed
// lookups included) or handed out a node or list handed out before;
// `unused`: nodes and lists handed out on which no call was made. The other
// calls are the floor of what was read: every read once, every node or list
// read from fetched once.
struct CallTally {
    std::uint64_t repeated = 0;
    std::uint64_t unused = 0;
};
void StartCallTally();
CallTally StopCallTally();

// A local server process around the stand-in ends with the last object its
// clients hold: `hold` runs when any object is made or a class-factory lock
// taken, `release` when one goes. Unset (in process) nothing runs.
struct ServerProcessHooks {
    void (*hold)() = nullptr;
    void (*release)() = nullptr;
};
void SetServerProcessHooks(ServerProcessHooks hooks);

// The process-wide view of every stand-in (the module exports it as plain C
// functions, see qv/simulator/module_view.h). Each application object has a
// number that no other one in the process shares; the view knows the live
// ones without holding a reference to them.
//
// Application objects alive.
LONG LiveSimulators();
// The state-changing calls of every stand-in since the last take, in the
// order received, one JSON object per line (LF-terminated) with the member
// "simulator": the stand-in's number, e.g.
// {"call":"RunCase","simulator":2}. Calls of stand-ins already gone are
// included. The calls taken are no longer returned by any take, neither this
// one nor IVxwnStandIn::TakeRecordedCalls (which takes one stand-in's calls).
HRESULT TakeAllRecordedCalls(BSTR* jsonLines);
// One JSON object per line per live application object, in the order made:
// {"simulator":N,"visible":false,"highlights":["Data\\Blocks\\B1"]}.
HRESULT SimulatorStates(BSTR* jsonLines);
// The number of the live application object `object` belongs to; S_FALSE and
// 0 when it is none.
HRESULT SimulatorNumber(IUnknown* object, LONG* number);

}  // namespace qv::sim
