// In-memory registry and its ".reg" text form:
//   REGEDIT4
//
//   [HKEY_CLASSES_ROOT\Key\Sub]
//   @="default value"
//   "Name"="value with \\ and \" escaped"
//   "Count"=dword:0000001f
//   "Bytes"=hex:01,02,ff
//   "Expand"=hex(2):25,00,00,00
// A byte list may go on over several lines, each but the last ending in "\".
#include "posix/registry_store.h"

#include <cctype>
#include <cstdio>
#include <sstream>

namespace qv::platform {
namespace {

// Clear creates exactly these roots and Serialize writes them in this order; a section under
// another root makes Parse fail.
constexpr const char* kRootNames[] = {"HKEY_CLASSES_ROOT", "HKEY_LOCAL_MACHINE"};
constexpr const char* kHeader = "REGEDIT4";
constexpr const char* kVersion5Header = "Windows Registry Editor Version 5.00";

// Puts a backslash before each backslash and quote, the two escapes ReadQuoted undoes: a\b is
// written as "a\\b".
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
            // A backslash must be followed by a backslash or a quote; any other pair, or a line
            // ending here, rejects the whole string.
            if (++pos >= line.size() || (line[pos] != '\\' && line[pos] != '"')) return false;
            c = line[pos];
        }
        out += c;
    }
    return false;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A hexadecimal number of 1 to `maxDigits` digits, all of `text`.
bool ParseHex(const std::string& text, std::size_t maxDigits, unsigned long& value)
{
    // The digit limit also prevents overflow: callers ask for at most 8 digits, so the largest
    // result is 0xFFFFFFFF.
    if (text.empty() || text.size() > maxDigits) return false;
    value = 0;
    for (char c : text) {
        const int digit = HexDigit(c);
        if (digit < 0) return false;
        value = value * 16 + static_cast<unsigned long>(digit);
    }
    return true;
}

// "aa,bb,..." (blanks allowed around the commas; empty for no bytes).
bool ParseBytes(const std::string& text, std::string& bytes)
{
    bytes.clear();
    std::istringstream in(text);
    // An empty item, as in "01,,02", fails in ParseHex. getline yields no item after a final
    // comma, so "01," leaves the loop normally and is caught by the return below.
    for (std::string item; std::getline(in, item, ',');) {
        while (!item.empty() && std::isspace(static_cast<unsigned char>(item.front()))) item.erase(0, 1);
        while (!item.empty() && std::isspace(static_cast<unsigned char>(item.back()))) item.pop_back();
        unsigned long byte = 0;
        if (!ParseHex(item, 2, byte)) return false;
        bytes += static_cast<char>(byte);
    }
    return text.empty() || text.back() != ',';
}

// The data after "=": a quoted text, dword:XXXXXXXX, hex:... or hex(N):....
bool ParseData(const std::string& text, RegistryValue& value)
{
    std::size_t pos = 0;
    if (!text.empty() && text[0] == '"') {
        value.type = REG_SZ;
        // The closing quote must end the text, so "a"x is refused.
        return ReadQuoted(text, pos, value.data) && pos == text.size();
    }
    unsigned long number = 0;
    if (text.rfind("dword:", 0) == 0) {
        if (!ParseHex(text.substr(6), 8, number)) return false;
        value.type = REG_DWORD;
        value.data.clear();
        // Stored least significant byte first: dword:0000001f becomes the bytes 1f 00 00 00.
        for (int i = 0; i < 4; ++i) value.data += static_cast<char>((number >> (8 * i)) & 0xFF);
        return true;
    }
    if (text.rfind("hex:", 0) == 0) {
        value.type = REG_BINARY;
        return ParseBytes(text.substr(4), value.data);
    }
    // In "hex(2):25,00" close is 5, so the type is the one digit at 4 and the bytes start at 7.
    // The prefix test runs before the subtraction, which guarantees that close is at least 4.
    const std::size_t close = text.find("):");
    if (text.rfind("hex(", 0) != 0 || close == std::string::npos || !ParseHex(text.substr(4, close - 4), 8, number))
        return false;
    value.type = static_cast<DWORD>(number);
    return ParseBytes(text.substr(close + 2), value.data);
}

// The inverse of ParseData: whatever form is chosen here must be one that ParseData reads back to
// the same type and bytes.
std::string FormatData(const RegistryValue& value)
{
    // A text holding a line break cannot stand in one quoted line: its bytes are written.
    if (value.type == REG_SZ && value.data.find('\n') == std::string::npos) return Escape(value.data);
    // The longest results, "dword:" with 8 digits and "hex(ffffffff):", take 14 characters and a
    // null.
    char text[16];
    // A REG_DWORD whose data is not 4 bytes long falls through to the hex(4) form, which keeps its
    // exact bytes.
    if (value.type == REG_DWORD && value.data.size() == 4) {
        unsigned long number = 0;
        // Starts at the last byte because the first is the least significant: 1f 00 00 00 gives
        // 0x1f.
        for (int i = 3; i >= 0; --i) number = number * 256 + static_cast<unsigned char>(value.data[i]);
        std::snprintf(text, sizeof text, "dword:%08lx", number);
        return text;
    }
    std::string out;
    if (value.type == REG_BINARY) {
        out = "hex:";
    } else {
        std::snprintf(text, sizeof text, "hex(%lx):", static_cast<unsigned long>(value.type));
        out = text;
    }
    for (std::size_t i = 0; i < value.data.size(); ++i) {
        std::snprintf(text, sizeof text, i == 0 ? "%02x" : ",%02x", static_cast<unsigned char>(value.data[i]));
        out += text;
    }
    return out;
}

// `@=DATA` or `"Name"=DATA`.
bool ParseValueLine(const std::string& line, RegistryValue& value)
{
    std::size_t pos = 0;
    // Reading line[0] relies on Parse having skipped empty lines. The default value is spelled @,
    // so a quoted empty name is refused.
    if (line[0] == '@') {
        value.name.clear();
        pos = 1;
    } else if (!ReadQuoted(line, pos, value.name) || value.name.empty()) {
        return false;
    }
    // The increment steps past the "=". No blanks are accepted on either side of it.
    if (pos >= line.size() || line[pos++] != '=') return false;
    return ParseData(line.substr(pos), value);
}

std::string TrimLine(const std::string& line)
{
    // Trimming also removes the carriage return that getline leaves on files with CRLF line ends.
    // A blank line comes out empty.
    std::size_t first = 0, last = line.size();
    while (first < last && std::isspace(static_cast<unsigned char>(line[first]))) ++first;
    while (last > first && std::isspace(static_cast<unsigned char>(line[last - 1]))) --last;
    return line.substr(first, last - first);
}

// A root has a section of its own only when it holds values itself.
void SerializeKey(const RegistryKey& key, const std::string& path, bool isRoot, std::ostringstream& out)
{
    // Keys below a root get a section even without values; otherwise an empty key would be lost
    // when the file is read again.
    if (!isRoot || !key.values.empty()) {
        out << "\n[" << path << "]\n";
        for (const auto& [ignored, value] : key.values)
            out << (value.name.empty() ? std::string("@") : Escape(value.name)) << "=" << FormatData(value) << "\n";
    }
    for (const auto& [ignored, child] : key.subkeys) SerializeKey(*child, path + "\\" + child->name, false, out);
}

}  // namespace

// Orders the maps. "KEY" and "key" are each not less than the other, so they are one entry; a
// prefix sorts first, "Key" before "keys".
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

// An empty path, or one of backslashes only, gives no parts, which Find takes as the root itself.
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

// Also frees every key, so pointers obtained from Find or Create are invalid afterwards. The roots
// are put back at once because Serialize looks them up with at(), which throws when one is
// missing.
void RegistryStore::Clear()
{
    roots_.clear();
    for (const char* root : kRootNames) roots_[root].name = root;
}

// The tree owns the returned key. The pointer survives the adding of other keys, since map nodes
// do not move, but not Clear or the removal of the key or one above it.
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
        // Overwritten at each level, so the last part decides: with A present, creating A\B sets
        // false for A, then true for B.
        created = !slot;
        if (!slot) {
            slot = std::make_unique<RegistryKey>();
            // Only a new key takes the spelling given; asking for "KEY" later finds "Key" and
            // leaves its name alone.
            slot->name = part;
        }
        key = slot.get();
    }
    return key;
}

bool RegistryStore::Remove(const std::string& root, const std::vector<std::string>& path)
{
    // A root has no parent to be erased from, so it cannot be removed.
    if (path.empty()) return false;
    RegistryKey* parent = Find(root, {path.begin(), path.end() - 1});
    return parent && parent->subkeys.erase(path.back()) == 1;
}

bool RegistryStore::Parse(const std::string& text, int& errorLine)
{
    Clear();
    std::istringstream in(text);
    std::string raw;
    // The key that value lines go into; a value line before the first section is an error.
    RegistryKey* section = nullptr;
    bool headerSeen = false;
    int lineNumber = 0;
    while (std::getline(in, raw)) {
        errorLine = ++lineNumber;
        std::string line = TrimLine(raw);
        // A byte list goes on over the lines that end in a backslash.
        while (!line.empty() && line.back() == '\\' && line.find("=hex") != std::string::npos &&
               std::getline(in, raw)) {
            ++lineNumber;
            line.pop_back();
            line += TrimLine(raw);
        }
        if (line.empty() || line[0] == ';') continue;
        bool ok = true;
        if (!headerSeen) {
            // The first line that is neither blank nor a comment must be a header. A text without
            // such lines is accepted as an empty registry.
            ok = headerSeen = line == kHeader || line == kVersion5Header;
        } else if (line.front() == '[' && line.back() == ']') {
            std::vector<std::string> parts = SplitKeyPath(line.substr(1, line.size() - 2));
            bool created = false;
            // The first part names the root. A section that appears twice continues the same key,
            // because Create returns the existing one.
            section = parts.empty() ? nullptr : Create(parts.front(), {parts.begin() + 1, parts.end()}, created);
            ok = section != nullptr;
        } else {
            RegistryValue value;
            ok = section && ParseValueLine(line, value);
            // A repeated name replaces the earlier value, including the spelling held in
            // value.name, which is the one SerializeKey writes.
            if (ok) section->values[value.name] = value;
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
