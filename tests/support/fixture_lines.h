// The calls recorded by the client's recording object as the golden files
// write them: one line per call, {"dispid": D, "kind": K, "name": N, "args":
// [...]} with "result" on a get, a space after each comma and colon, reals in
// their shortest form with ".0" or an exponent, texts byte for byte.
#pragma once

#include <string>
#include <vector>

#include "json_text.h"

namespace qv::test {

std::vector<std::string> FixtureLines(const std::vector<qvclient::Json>& records);
// JSON text of a string, quoted; '"', '\' and control characters escaped.
std::string JsonString(const std::string& text);
// A double in its shortest form, always with '.' or an exponent.
std::string JsonReal(double value);

}  // namespace qv::test
