/*
 * Turns one environment setting into a fault record. An entry point calls FaultFor and EndsAtOnce
 * before its work, and those whose numbers can be spoiled ask Spoils afterwards.
 */
#include "library_faults.h"

#include <charconv>
#include <cstdlib>
#include <string>

namespace qv::proplib::entry {
namespace {

bool IntegerAfter(std::string_view text, std::string_view prefix, QvInt& value)
{
    if (text.substr(0, prefix.size()) != prefix) return false;
    text.remove_prefix(prefix.size());
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the rest of the text: "status=12x" yields false, although value then
    // already holds 12.
    return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

LibraryFault FaultFor(std::string_view entry)
{
    const char* setting = std::getenv("QVARNEX_LIB_FAULT");
    if (!setting) return {};
    const std::string_view text(setting);
    const std::size_t blank = text.find(' ');
    if (blank == std::string_view::npos || text.substr(0, blank) != entry) return {};
    const std::string_view what = text.substr(blank + 1);
    LibraryFault fault;
    if (IntegerAfter(what, "status=", fault.value)) fault.kind = LibraryFault::Kind::Status;
    else if (what == "nan") fault.kind = LibraryFault::Kind::NotANumber;
    else if (IntegerAfter(what, "points=", fault.value)) fault.kind = LibraryFault::Kind::Points;
    return fault;
}

bool EndsAtOnce(const LibraryFault& fault, QvInt* status)
{
    if (fault.kind != LibraryFault::Kind::Status) return false;
    if (status) *status = fault.value;
    return true;
}

bool Spoils(const LibraryFault& fault, const QvInt* status)
{
    // A negative status means the call failed, so its outputs are left alone; zero and positive
    // ones count as success.
    return fault.kind != LibraryFault::Kind::None && status && *status >= 0;
}

}  // namespace qv::proplib::entry
