// Type libraries over the system's own registration.
#include "qv/platform/type_library.h"

#include "qv/platform/system.h"

namespace qv::sys {

namespace {

HRESULT LoadModuleLibrary(const std::string& modulePath, ITypeLib** library)
{
    // REGKIND_NONE loads the library without registering it, so looking up a type in
    // ModuleTypeInfo leaves the registry unchanged.
    return LoadTypeLibEx(Widen(modulePath).c_str(), REGKIND_NONE, library);
}

}  // namespace

HRESULT RegisterTypeLibrary(const std::string& modulePath, const TypeLibraryKeys&)
{
    ITypeLib* library = nullptr;
    HRESULT hr = LoadModuleLibrary(modulePath, &library);
    if (FAILED(hr)) return hr;
    // No help folder given: the system records the module's own folder.
    std::wstring path = Widen(modulePath);
    // RegisterTypeLib takes a non-const path, hence the named copy and data().
    hr = RegisterTypeLib(library, path.data(), nullptr);
    library->Release();
    return hr;
}

HRESULT UnregisterTypeLibrary(const TypeLibraryKeys& library)
{
    // The keys alone identify the registration, so the module need not be loaded or even present.
    // Only the 64-bit entry is addressed.
    return UnRegisterTypeLib(library.libid, library.major, library.minor, LOCALE_NEUTRAL, SYS_WIN64);
}

HRESULT ModuleTypeInfo(const std::string& modulePath, REFGUID guid, ITypeInfo** info)
{
    if (!info) return E_POINTER;
    *info = nullptr;
    ITypeLib* library = nullptr;
    HRESULT hr = LoadModuleLibrary(modulePath, &library);
    if (FAILED(hr)) return hr;
    // The type info holds its own reference, so the library can be released here; the caller must
    // release the type info.
    hr = library->GetTypeInfoOfGuid(guid, info);
    library->Release();
    return hr;
}

}  // namespace qv::sys
