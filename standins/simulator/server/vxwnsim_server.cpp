// vxwnsim.exe: the simulator stand-in as a local server, as the simulator's
// own application is one. Started by the system for an activation
// ("-Embedding"), it registers the class object of "Vxwn.Document" and the
// view of its stand-ins, serves calls on its one thread until its clients have
// released everything they held, and ends. "/RegServer" and "/UnregServer"
// register or remove the class (LocalServer32 = this program), the case-file
// extensions and the type library embedded in the program.
#include <windows.h>

#include <cstring>
#include <sstream>
#include <string>

#include "process_view.h"
#include "qv/platform/system.h"
#include "qv/platform/type_library.h"
#include "qv/simulator/standin.h"
#include "server_lifetime.h"

namespace qv::sim {

namespace {

// A server started by hand, or by an activation that never arrives, ends
// when no client has held anything for this long.
constexpr UINT kIdleMilliseconds = 60000;

DWORD mainThread = 0;
bool held = false;

sys::TypeLibraryKeys LibraryKeys() { return {LIBID_VxwnSimLib, 38, 0, {}, {}}; }

std::string ProgramPath() { return sys::ModulePath(reinterpret_cast<const void*>(&ProgramPath)); }

HRESULT Register()
{
    const std::string program = ProgramPath();
    const HRESULT hr = RegisterSimulatorClass("\"" + program + "\"");
    return FAILED(hr) ? hr : sys::RegisterTypeLibrary(program, LibraryKeys());
}

HRESULT Unregister()
{
    UnregisterSimulatorClass();
    sys::UnregisterTypeLibrary(LibraryKeys());
    return S_OK;
}

int Serve()
{
    mainThread = GetCurrentThreadId();
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 1;
    SetServerProcessHooks({&HoldServer, &ReleaseServer});

    IClassFactory* factory = nullptr;
    DWORD classCookie = 0, viewCookie = 0;
    HRESULT hr = GetSimulatorClassFactory(IID_IClassFactory, reinterpret_cast<void**>(&factory));
    if (SUCCEEDED(hr))
        hr = CoRegisterClassObject(CLSID_VxwnDocument, factory, CLSCTX_LOCAL_SERVER,
                                   REGCLS_MULTIPLEUSE | REGCLS_SUSPENDED, &classCookie);
    if (SUCCEEDED(hr)) hr = RegisterActiveObject(ProcessView(), CLSID_VxwnProcessView, ACTIVEOBJECT_WEAK, &viewCookie);
    if (SUCCEEDED(hr)) hr = CoResumeClassObjects();

    if (SUCCEEDED(hr)) {
        SetTimer(nullptr, 0, kIdleMilliseconds, nullptr);
        MSG message;
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            if (message.message == WM_TIMER && message.hwnd == nullptr && !held) break;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    // The class first: once the view is gone a client may activate again, and
    // must then start a new process.
    if (classCookie) CoRevokeClassObject(classCookie);
    if (viewCookie) RevokeActiveObject(viewCookie, nullptr);
    if (factory) factory->Release();
    SetServerProcessHooks({});
    CoUninitialize();
    return SUCCEEDED(hr) ? 0 : 1;
}

bool HasSwitch(const char* commandLine, const char* name)
{
    std::istringstream words(commandLine ? commandLine : "");
    for (std::string word; words >> word;)
        if ((word[0] == '-' || word[0] == '/') && _stricmp(word.c_str() + 1, name) == 0) return true;
    return false;
}

}  // namespace

void HoldServer()
{
    held = true;
    CoAddRefServerProcess();
}

void ReleaseServer()
{
    // The last reference: the class object is no longer handed out (a new
    // activation starts a new process), and the message loop ends.
    if (CoReleaseServerProcess() == 0) {
        CoSuspendClassObjects();
        PostThreadMessageW(mainThread, WM_QUIT, 0, 0);
    }
}

}  // namespace qv::sim

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int)
{
    if (qv::sim::HasSwitch(commandLine, "RegServer")) return SUCCEEDED(qv::sim::Register()) ? 0 : 1;
    if (qv::sim::HasSwitch(commandLine, "UnregServer")) return SUCCEEDED(qv::sim::Unregister()) ? 0 : 1;
    return qv::sim::Serve();
}
