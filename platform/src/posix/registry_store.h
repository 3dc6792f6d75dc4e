// The registry's contents kept in memory and mirrored to a text file in the
// Windows ".reg" format. Keys and value names compare without regard to case
// but keep the case they were created with. Values keep their type: strings
// ("text"), dword:XXXXXXXX, and hex:... / hex(N):... byte lists of any other
// type, so that a file written by another tool reads back in full.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "qv/platform/registry.h"

namespace qv::platform {

struct CaseInsensitiveLess {
    bool operator()(const std::string& a, const std::string& b) const;
};

struct RegistryValue {
    std::string name;  // as created; "" is the key's default value
    DWORD type = REG_SZ;
    std::string data;  // REG_SZ: the text; any other type: the bytes
};

struct RegistryKey {
    std::string name;  // as created
    std::map<std::string, RegistryValue, CaseInsensitiveLess> values;
    std::map<std::string, std::unique_ptr<RegistryKey>, CaseInsensitiveLess> subkeys;
};

// Splits "A\B\C" into its parts, dropping empty ones.
std::vector<std::string> SplitKeyPath(const std::string& path);

// The whole registry: one tree per root ("HKEY_CLASSES_ROOT", "HKEY_LOCAL_MACHINE").
class RegistryStore {
public:
    RegistryStore();
    RegistryKey* Find(const std::string& root, const std::vector<std::string>& path);
    // Creates what is missing; `created` tells whether the last key was new.
    RegistryKey* Create(const std::string& root, const std::vector<std::string>& path, bool& created);
    // Removes the key at `path` with everything below it; false when absent.
    bool Remove(const std::string& root, const std::vector<std::string>& path);
    void Clear();

    // Replaces the contents with the text ("REGEDIT4" or "Windows Registry
    // Editor Version 5.00" first); on a line it cannot take returns false with
    // the line number in `errorLine` and leaves the store empty.
    bool Parse(const std::string& text, int& errorLine);
    std::string Serialize() const;

private:
    std::map<std::string, RegistryKey, CaseInsensitiveLess> roots_;
};

}  // namespace qv::platform
