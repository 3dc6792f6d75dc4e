// The four entry points of the in-process server module.
#include "qv/platform/system.h"
#include "qv/server/com_server.h"

// The module itself holds no COM logic; it forwards to the server library.
STDAPI DllGetClassObject(REFCLSID rclsid, REFIID riid, void** ppv)
{
    return qv::server::GetClassObject(rclsid, riid, ppv);
}

// S_FALSE keeps the module loaded while an object or a server lock is alive.
STDAPI DllCanUnloadNow() { return qv::server::CanUnload() ? S_OK : S_FALSE; }

STDAPI DllRegisterServer()
{
    // This function's own address tells ModulePath which module to name.
    return qv::server::RegisterServer(qv::sys::ModulePath(reinterpret_cast<const void*>(&DllRegisterServer)));
}

STDAPI DllUnregisterServer() { return qv::server::UnregisterServer(); }
