// The text of a fault the stand-in makes: "KIND N" or "KIND N type=TYPE".
#include <algorithm>
#include <iterator>

#include "qv/simulator/case_document.h"

namespace qv::sim {
namespace {

constexpr std::string_view kKinds[] = {"read", "lookup", "list", "attribute"};
constexpr std::string_view kTypes[] = {"EMPTY", "I2", "I4", "R8", "BSTR", "BOOL", "ERROR", "DISPATCH", "ARRAY"};

// Cuts the next word off the front of `text`; an empty result means that nothing but blanks was
// left.
std::string_view NextWord(std::string_view& text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    std::size_t end = 0;
    while (end < text.size() && text[end] != ' ' && text[end] != '\t') ++end;
    const std::string_view word = text.substr(0, end);
    text.remove_prefix(end);
    return word;
}

}  // namespace

bool ParseFaultSpec(std::string_view text, FaultSpec& spec, std::string& error)
{
    spec = {};
    // The three are initialized from left to right, each taking up where the last stopped: 'read 3
    // type=I4' gives 'read', '3' and 'type=I4'. Missing words are empty.
    const std::string_view kind = NextWord(text), call = NextWord(text), type = NextWord(text);
    if (std::find(std::begin(kKinds), std::end(kKinds), kind) == std::end(kKinds)) {
        error = "the kind of call is read, lookup, list or attribute, not '" + std::string(kind) + "'";
        return false;
    }
    spec.kind = kind;
    // Twelve digits at most keep the sum below far inside 64 bits.
    const bool digits = !call.empty() && call.size() <= 12 &&
                        std::all_of(call.begin(), call.end(), [](char c) { return c >= '0' && c <= '9'; });
    for (char c : digits ? call : std::string_view()) spec.call = spec.call * 10 + static_cast<std::uint64_t>(c - '0');
    // Catches a written 0 as well as a missing, overlong or non-numeric word, for which the loop
    // adds nothing.
    if (spec.call == 0) {
        error = "the call that fails is counted from 1, not '" + std::string(call) + "'";
        return false;
    }
    if (!type.empty()) {
        // A word without the prefix becomes an empty name, which is not in kTypes and so fails the
        // same test.
        const std::string_view name = type.substr(0, 5) == "type=" ? type.substr(5) : std::string_view();
        if (std::find(std::begin(kTypes), std::end(kTypes), name) == std::end(kTypes)) {
            error = "the type is type=EMPTY, I2, I4, R8, BSTR, BOOL, ERROR, DISPATCH or ARRAY, not '" +
                    std::string(type) + "'";
            return false;
        }
        spec.type = name;
    }
    // Looks for a fourth word.
    if (!NextWord(text).empty()) {
        error = "nothing may follow the type";
        return false;
    }
    return true;
}

}  // namespace qv::sim
