// The loadable module of the simulator stand-in where local servers run in
// process: the class factory of "Vxwn.Document" and its self-registration,
// plus the process-wide view of every stand-in it made
// (qv/simulator/module_view.h).
#include <string>

#include "qv/platform/com.h"
#include "qv/platform/system.h"
#include "qv/simulator/module_view.h"
#include "qv/simulator/standin.h"

using qv::sim::CLSID_VxwnDocument;

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** out)
{
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!IsEqualCLSID(clsid, CLSID_VxwnDocument)) return CLASS_E_CLASSNOTAVAILABLE;
    return qv::sim::GetSimulatorClassFactory(iid, out);
}

STDAPI DllCanUnloadNow()
{
    return qv::sim::LiveServerObjects() == 0 && qv::sim::LiveReferences() == 0 ? S_OK : S_FALSE;
}

// The class is registered as a local server at this module's path: local
// servers are modules loaded in process here.
STDAPI DllRegisterServer()
{
    try {
        return qv::sim::RegisterSimulatorClass(qv::sys::ModulePath(reinterpret_cast<const void*>(&DllRegisterServer)));
    } catch (...) {
        return E_UNEXPECTED;
    }
}

STDAPI DllUnregisterServer() { return qv::sim::UnregisterSimulatorClass(); }

STDAPI_(LONG) VxwnLiveReferences() { return qv::sim::LiveReferences(); }

STDAPI_(LONG) VxwnLiveSimulators() { return qv::sim::LiveSimulators(); }

STDAPI VxwnOperations(std::uint64_t* count)
{
    if (!count) return E_POINTER;
    *count = qv::sim::Operations();
    return S_OK;
}

STDAPI VxwnTakeRecordedCalls(BSTR* jsonLines) { return qv::sim::TakeAllRecordedCalls(jsonLines); }

STDAPI VxwnSimulatorStates(BSTR* jsonLines) { return qv::sim::SimulatorStates(jsonLines); }

STDAPI VxwnSimulatorNumber(IUnknown* object, LONG* number) { return qv::sim::SimulatorNumber(object, number); }
