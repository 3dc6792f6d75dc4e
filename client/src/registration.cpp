#include "registration.h"

#include "qv/platform/com.h"
#include "qv/platform/registry.h"
#include "qv/platform/system.h"

namespace qvclient {
namespace {

using EntryPoint = HRESULT(STDAPICALLTYPE*)();

// The modules registration installs, by their place in the stage folder: the
// server module registers itself (DllRegisterServer); the simulator stand-in
// is a program of its own on Windows ("/RegServer") and a module elsewhere,
// where local servers run in process.
struct ModuleEntry {
    const char* subdir;
    const char* fileName;
    bool program;
};
constexpr ModuleEntry kModules[] = {
    {"bin", "TARSELINTQVARNEX.dll", false},
#ifdef _WIN32
    {"sim", "vxwnsim.exe", true},
#else
    {"sim", "vxwnsim.dll", false},
#endif
};

// The simulator's installation values under HKEY_LOCAL_MACHINE, each in a key
// of its own, and the folder of the stage each names.
struct InstallValue {
    const char* key;
    const char* name;
    const char* subdir;  // null: the stage folder itself
};
constexpr InstallValue kInstallValues[] = {
    {"SOFTWARE\\Quorvan\\Varnex\\38.0\\varnex", "vxtop", nullptr},
    {"SOFTWARE\\Quorvan\\Varnex\\38.0\\mm", "mmtop", "mm"},
    {"SOFTWARE\\Quorvan\\VxrSystem\\38.0\\mm", "mmcommontop", "common"},
};

std::string Join(const std::string& folder, const char* name)
{
    return name ? folder + qv::sys::kPathSeparator + name : folder;
}

std::string ModulePathIn(const std::string& stage, const ModuleEntry& m)
{
    return Join(Join(stage, m.subdir), m.program ? m.fileName : qv::sys::ModuleFileName(m.fileName).c_str());
}

bool CallModule(const std::string& path, const char* entry, std::vector<std::string>& report)
{
    HMODULE module = qv::sys::LoadModule(path);
    if (!module) {
        report.push_back("cannot load " + path);
        return false;
    }
    auto call = reinterpret_cast<EntryPoint>(qv::sys::ModuleSymbol(module, entry));
    HRESULT hr = call ? call() : E_FAIL;
    report.push_back(std::string(entry) + " " + path + (SUCCEEDED(hr) ? ": ok" : ": failed"));
    // The module stays loaded: the registry cache and the objects it made live in this process.
    return SUCCEEDED(hr);
}

#ifdef _WIN32
bool RunServerProgram(const std::string& path, const char* option, std::vector<std::string>& report)
{
    const int code = qv::sys::RunProgram(path, option);
    report.push_back(std::string(option) + " " + path + (code == 0 ? ": ok" : ": failed"));
    return code == 0;
}
#endif

// Registers (or unregisters) one module of the stage.
bool RegisterModule(const std::string& stage, const ModuleEntry& m, bool install, std::vector<std::string>& report)
{
    const std::string path = ModulePathIn(stage, m);
#ifdef _WIN32
    if (m.program) return RunServerProgram(path, install ? "/RegServer" : "/UnregServer", report);
#endif
    return CallModule(path, install ? "DllRegisterServer" : "DllUnregisterServer", report);
}

bool WriteValue(const InstallValue& v, const std::string& data, std::vector<std::string>& report)
{
    HKEY key = nullptr;
    LSTATUS status = RegCreateKeyExA(HKEY_LOCAL_MACHINE, v.key, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr,
                                     &key, nullptr);
    if (status == ERROR_SUCCESS) {
        status = RegSetValueExA(key, v.name, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                                static_cast<DWORD>(data.size() + 1));
        RegCloseKey(key);
    }
    report.push_back(std::string(v.name) + " = " + data + (status == ERROR_SUCCESS ? "" : ": failed"));
    return status == ERROR_SUCCESS;
}

}  // namespace

bool Register(const Installation& installation, std::vector<std::string>& report)
{
    bool ok = true;
    for (const ModuleEntry& m : kModules) ok = RegisterModule(installation.stageDir, m, true, report) && ok;
    for (const InstallValue& v : kInstallValues)
        ok = WriteValue(v, Join(installation.stageDir, v.subdir), report) && ok;
    return ok;
}

bool Unregister(const Installation& installation, std::vector<std::string>& report)
{
    bool ok = true;
    for (const ModuleEntry& m : kModules) ok = RegisterModule(installation.stageDir, m, false, report) && ok;
    for (const InstallValue& v : kInstallValues) {
        LSTATUS status = RegDeleteTreeA(HKEY_LOCAL_MACHINE, v.key);
        report.push_back(std::string("removed ") + v.name);
        ok = (status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND) && ok;
    }
    return ok;
}

std::string StageDirOfProgram(const std::string& programPath)
{
    std::string folder = programPath.substr(0, std::min(programPath.size(), qv::sys::LastSeparator(programPath)));
    const std::size_t bin = qv::sys::LastSeparator(folder);
    return bin == std::string::npos ? std::string(".") : folder.substr(0, bin);
}

}  // namespace qvclient
