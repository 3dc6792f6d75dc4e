// Dynamic loading on POSIX. A module named "x.dll" (any case of ".dll") is the
// file "x.so"; a name without a folder is looked for in the current folder
// first, then by the loader's own search.
#include <dlfcn.h>
#include <limits.h>
#include <link.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "qv/platform/ascii.h"
#include "qv/platform/system.h"

namespace qv::sys {
namespace {

bool HasFolder(const std::string& name) { return name.find('/') != std::string::npos; }

std::string BaseName(const std::string& path)
{
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string InCurrentFolder(const std::string& name) { return CurrentDirectory() + "/" + name; }

// Path of a loaded object whose file name is `name`, via the loader's list.
std::string LoadedPathNamed(const std::string& name)
{
    struct Search {
        const std::string* name;
        std::string found;
    } search{&name, {}};
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            auto* s = static_cast<Search*>(data);
            if (!info->dlpi_name || !*info->dlpi_name || BaseName(info->dlpi_name) != *s->name) return 0;
            s->found = info->dlpi_name;
            return 1;
        },
        &search);
    return search.found;
}

// The loaded module at `path`, without adding a reference to it.
HMODULE AlreadyLoaded(const std::string& path)
{
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle;
}

}  // namespace

std::string ModuleFileName(const std::string& dllName)
{
    constexpr std::string_view kSuffix = ".dll";
    if (dllName.size() <= kSuffix.size() || !EndsWithNoCase(dllName, kSuffix)) return dllName;
    return dllName.substr(0, dllName.size() - kSuffix.size()) + ".so";
}

HMODULE LoadModule(const std::string& fileName)
{
    std::string name = ModuleFileName(fileName);
    if (name.empty()) return nullptr;
    if (!HasFolder(name) && PathExists(InCurrentFolder(name))) name = InCurrentFolder(name);
    return dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
}

HMODULE FindLoadedModule(const std::string& fileName)
{
    std::string name = ModuleFileName(fileName);
    if (name.empty()) return nullptr;
    if (HasFolder(name)) return AlreadyLoaded(name);
    std::string loaded = LoadedPathNamed(name);
    return loaded.empty() ? nullptr : AlreadyLoaded(loaded);
}

void* ModuleSymbol(HMODULE module, const std::string& name)
{
    return module && !name.empty() ? dlsym(module, name.c_str()) : nullptr;
}

void UnloadModule(HMODULE module)
{
    if (module) dlclose(module);
}

std::string ModulePath(const void* addressInside)
{
    Dl_info info;
    link_map* object = nullptr;
    if (!addressInside || !dladdr1(addressInside, &info, reinterpret_cast<void**>(&object), RTLD_DL_LINKMAP) || !object)
        return {};
    // The main program has no name in the loader's list.
    if (!object->l_name || !*object->l_name) return ProgramPath();
    char resolved[PATH_MAX];
    return realpath(object->l_name, resolved) ? std::string(resolved) : std::string(object->l_name);
}

std::string ProgramPath()
{
    // The kernel knows the program's path.
    char resolved[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", resolved, sizeof resolved - 1);
    return length <= 0 ? std::string() : std::string(resolved, static_cast<std::size_t>(length));
}

}  // namespace qv::sys
