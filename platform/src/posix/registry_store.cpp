// In-memory registry and its REGEDIT4 text form:
//   REGEDIT4
//
//   [HKEY_CLASSES_ROOT\Key\Sub]
//   @="default value"
//   "Name"="value with \\ and \" escaped"
#include "posix/registry_store.h"

#include <cctype>
#include <sstream>

namespace qv::platform {
namespace {

constexpr const char* kRootNames[] = {"HKEY_CLASSES_ROOT", "HKEY_LOCAL_MACHINE"};
constexpr const char* kHeader = "REGEDIT4";

std::string Escape(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Reads a quoted, escaped string starting at line[pos] (the opening quote);
// leaves pos after the closing quote.
bool ReadQuoted(const std::string& line, std::size_t& pos, std::string& out)
{
    if (pos >= line.size() || line[pos] != '"') return false;
    out.clear();
    for (++pos; pos < line.size(); ++pos) {
        char c = line[pos];
        if (c == '"') {
            ++pos;
            return true;
        }
        if (c == '\\') {
            if (++pos >= line.size() || (line[pos] != '\\' && line[pos] != '"')) return false;
            c = line[pos];
        }
        out += c;
    }
    return false;
}

// `@="..."` or `"Name"="..."`.
bool ParseValueLine(const std::string& line, std::string& name, std::string& data)
{
    std::size_t pos = 0;
    if (line[0] == '@') {
        name.clear();
        pos = 1;
    } else if (!ReadQuoted(line, pos, name) || name.empty()) {
        return false;
    }
    if (pos >= line.size() || line[pos++] != '=') return false;
    return ReadQuoted(line, pos, data) && pos == line.size();
}

std::string TrimLine(const std::string& line)
{
    std::size_t first = 0, last = line.size();
    while (first < last && std::isspace(static_cast<unsigned char>(line[first]))) ++first;
    while (last > first && std::isspace(static_cast<unsigned char>(line[last - 1]))) --last;
    return line.substr(first, last - first);
}

// A root has a section of its own only when it holds values itself.
void SerializeKey(const RegistryKey& key, const std::string& path, bool isRoot, std::ostringstream& out)
{
    if (!isRoot || !key.values.empty()) {
        out << "\n[" << path << "]\n";
        for (const auto& [ignored, value] : key.values)
            out << (value.name.empty() ? std::string("@") : Escape(value.name)) << "=" << Escape(value.data) << "\n";
    }
    for (const auto& [ignored, child] : key.subkeys) SerializeKey(*child, path + "\\" + child->name, false, out);
}

}  // namespace

bool CaseInsensitiveLess::operator()(const std::string& a, const std::string& b) const
{
    std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        int x = std::tolower(static_cast<unsigned char>(a[i]));
        int y = std::tolower(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y;
    }
    return a.size() < b.size();
}

std::vector<std::string> SplitKeyPath(const std::string& path)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(path);
    while (std::getline(in, part, '\\'))
        if (!part.empty()) parts.push_back(part);
    return parts;
}

RegistryStore::RegistryStore() { Clear(); }

void RegistryStore::Clear()
{
    roots_.clear();
    for (const char* root : kRootNames) roots_[root].name = root;
}

RegistryKey* RegistryStore::Find(const std::string& root, const std::vector<std::string>& path)
{
    auto it = roots_.find(root);
    if (it == roots_.end()) return nullptr;
    RegistryKey* key = &it->second;
    for (const std::string& part : path) {
        auto child = key->subkeys.find(part);
        if (child == key->subkeys.end()) return nullptr;
        key = child->second.get();
    }
    return key;
}

RegistryKey* RegistryStore::Create(const std::string& root, const std::vector<std::string>& path, bool& created)
{
    created = false;
    auto it = roots_.find(root);
    if (it == roots_.end()) return nullptr;
    RegistryKey* key = &it->second;
    for (const std::string& part : path) {
        auto& slot = key->subkeys[part];
        created = !slot;
        if (!slot) {
            slot = std::make_unique<RegistryKey>();
            slot->name = part;
        }
        key = slot.get();
    }
    return key;
}

bool RegistryStore::Remove(const std::string& root, const std::vector<std::string>& path)
{
    if (path.empty()) return false;
    RegistryKey* parent = Find(root, {path.begin(), path.end() - 1});
    return parent && parent->subkeys.erase(path.back()) == 1;
}

bool RegistryStore::Parse(const std::string& text, int& errorLine)
{
    Clear();
    std::istringstream in(text);
    std::string raw;
    RegistryKey* section = nullptr;
    bool headerSeen = false;
    errorLine = 0;
    while (std::getline(in, raw)) {
        ++errorLine;
        std::string line = TrimLine(raw);
        if (line.empty() || line[0] == ';') continue;
        bool ok = true;
        if (!headerSeen) {
            ok = headerSeen = line == kHeader;
        } else if (line.front() == '[' && line.back() == ']') {
            std::vector<std::string> parts = SplitKeyPath(line.substr(1, line.size() - 2));
            bool created = false;
            section = parts.empty() ? nullptr : Create(parts.front(), {parts.begin() + 1, parts.end()}, created);
            ok = section != nullptr;
        } else {
            std::string name, data;
            ok = section && ParseValueLine(line, name, data);
            if (ok) section->values[name] = {name, data};
        }
        if (!ok) {
            Clear();
            return false;
        }
    }
    errorLine = 0;
    return true;
}

std::string RegistryStore::Serialize() const
{
    std::ostringstream out;
    out << kHeader << "\n";
    for (const char* root : kRootNames) SerializeKey(roots_.at(root), root, true, out);
    return out.str();
}

}  // namespace qv::platform
