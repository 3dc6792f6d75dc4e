// Whole files read and written as they are, byte for byte, and the case
// documents of a folder.
#pragma once

#include <string>
#include <vector>

namespace qv::test {

// The file's content; empty when it cannot be read.
std::string ReadText(const std::string& path);
void WriteText(const std::string& path, const std::string& text);
// The non-empty lines of a text, without their line feeds.
std::vector<std::string> SplitLines(const std::string& text);
// The non-empty lines of a file.
std::vector<std::string> ReadLines(const std::string& path);
// Every line of a file, empty ones included; none when there is no file.
std::vector<std::string> ReadAllLines(const std::string& path);

// The names (without ".vxw") of the case documents in `folder`, sorted.
std::vector<std::string> CaseNames(const std::string& folder);

}  // namespace qv::test
