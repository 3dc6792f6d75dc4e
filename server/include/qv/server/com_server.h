// The QueryVireo class as an in-process server: object creation (aggregatable),
// its class factory, the module's unload test and the registration of the class,
// its ProgIDs and its type library. The module's four exports call these.
#pragma once

#include <string>

#include "qv/platform/com.h"

namespace qv::server {

// Creates a QueryVireo object. With `outer` set the object is aggregated and
// `iid` must be IID_IUnknown (CLASS_E_NOAGGREGATION otherwise).
HRESULT CreateQueryVireo(IUnknown* outer, REFIID iid, void** object);
// The class factory of QueryVireo; CLASS_E_CLASSNOTAVAILABLE for other classes.
HRESULT GetClassObject(REFCLSID clsid, REFIID iid, void** object);
// True when no object and no server lock is alive.
bool CanUnload();

// Writes the class, ProgID and type library keys under HKEY_CLASSES_ROOT with
// `modulePath` as the in-process server; the class key is rewritten each time.
HRESULT RegisterServer(const std::string& modulePath);
// Removes what RegisterServer writes (never the CLSID root key); always S_OK.
HRESULT UnregisterServer();

}  // namespace qv::server
