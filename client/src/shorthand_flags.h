// Reading the values of a shorthand's flags: numbers, integers, number lists
// and texts, with the first problem kept as a message for the user.
#pragma once

#include <string>
#include <vector>

#include "command_line.h"
#include "qv/platform/com.h"

namespace qvclient {

class FlagReader {
public:
    explicit FlagReader(const CommandLine& line) : line_(line) {}

    bool Has(const char* flag) const { return line_.Has(flag); }
    double Number(const char* flag, double fallback);
    LONG Integer(const char* flag, LONG fallback);
    // Every value given, comma-separated lists split; each must be a number.
    std::vector<double> Numbers(const char* flag);
    std::vector<LONG> Integers(const char* flag);
    std::string Text(const char* flag, const std::string& fallback = {}) const { return line_.Value(flag, fallback); }
    std::vector<std::string> Texts(const char* flag) const { return line_.List(flag); }
    // Records `message` unless a problem was already found.
    void Fail(const std::string& message);
    // Exactly one of `flags` must be given; its name, or empty (recorded).
    std::string OneOf(std::initializer_list<const char*> flags);

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

private:
    template <typename T>
    std::vector<T> ListOf(const char* flag, bool (*parse)(const std::string&, T&), const char* what);

    const CommandLine& line_;
    std::string error_;
};

// Whole-text conversions; false when `text` is not entirely a number.
bool ParseNumber(const std::string& text, double& out);
bool ParseInteger(const std::string& text, LONG& out);

}  // namespace qvclient
