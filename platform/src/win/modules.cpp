// Dynamic loading over Win32. A name without a folder is looked for in the
// current folder first, then by the loader's own search.
#include <windows.h>

#include "qv/platform/system.h"

namespace qv::sys {

std::string ModuleFileName(const std::string& dllName) { return dllName; }

HMODULE LoadModule(const std::string& fileName)
{
    if (fileName.empty()) return nullptr;
    std::string name = fileName;
    if (LastSeparator(name) == std::string::npos) {
        std::string local = CurrentDirectory() + "\\" + name;
        // With current folder C:\case, "a.dll" becomes C:\case\a.dll if that exists; otherwise the
        // bare name stays, so that LoadLibraryA runs its search.
        if (PathExists(local)) name = local;
    }
    return LoadLibraryA(name.c_str());
}

HMODULE FindLoadedModule(const std::string& fileName)
{
    // This does not raise the module's reference count, unlike LoadModule, so the handle must not
    // be passed to UnloadModule.
    return fileName.empty() ? nullptr : GetModuleHandleA(fileName.c_str());
}

void* ModuleSymbol(HMODULE module, const std::string& name)
{
    if (!module || name.empty()) return nullptr;
    return reinterpret_cast<void*>(GetProcAddress(module, name.c_str()));
}

void UnloadModule(HMODULE module)
{
    if (module) FreeLibrary(module);
}

namespace {

std::string FileNameOf(HMODULE module)
{
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(module, path, sizeof path);
    // A path that does not fit is cut off and the buffer size is returned, so that length counts
    // as failure.
    return length == 0 || length >= sizeof path ? std::string() : std::string(path, length);
}

}  // namespace

std::string ModulePath(const void* addressInside)
{
    HMODULE module = nullptr;
    if (!addressInside ||
        !GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<LPCSTR>(addressInside), &module))
        return {};
    return FileNameOf(module);
}

// A null module stands for the executable of the running process.
std::string ProgramPath() { return FileNameOf(nullptr); }

}  // namespace qv::sys
