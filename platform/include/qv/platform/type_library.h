// Type libraries held as a resource of the module they describe: registering
// and removing them as the system's type-library registration does, and the
// type description of one interface.
//
// Windows: the system's LoadTypeLibEx, RegisterTypeLib and UnRegisterTypeLib on
// the module's embedded library. Elsewhere no type library is read: registration
// writes the keys the system writes, from the library's description below, and
// no type description is available.
#pragma once

#include <string>
#include <vector>

#include "qv/platform/com.h"

namespace qv::sys {

// A type library as its registration sees it: identity, version, help string,
// and the automation interfaces (dual or [oleautomation]) that the system's
// universal marshaler serves from it.
struct TypeLibraryKeys {
    struct Interface {
        IID iid;
        std::string name;
    };
    GUID libid;
    WORD major = 0;
    WORD minor = 0;
    std::string helpString;
    std::vector<Interface> interfaces;
};

// Registers the type library of the module at `modulePath` (HKEY_CLASSES_ROOT:
// TypeLib\{libid}\<major.minor in hex>, with its 0\win64 path, FLAGS and
// HELPDIR; Interface\{iid} with the universal marshaler and the library).
HRESULT RegisterTypeLibrary(const std::string& modulePath, const TypeLibraryKeys& library);
// Removes what RegisterTypeLibrary wrote; the library key itself only when no
// other version is left.
HRESULT UnregisterTypeLibrary(const TypeLibraryKeys& library);
// The type description of `guid` in the type library of the module at
// `modulePath`; TYPE_E_CANTLOADLIBRARY where none can be read.
HRESULT ModuleTypeInfo(const std::string& modulePath, REFGUID guid, ITypeInfo** info);

}  // namespace qv::sys
