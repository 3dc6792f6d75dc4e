// Splitting of the problem file's lines into fields and quoting of names.
#pragma once

#include <string>
#include <vector>

namespace qv::pdf {

// Fields separated by blanks; a field in double quotes may hold blanks, with
// \" and \\ as escapes. False when a quote is not closed.
bool SplitFields(const std::string& line, std::vector<std::string>& fields);
// A name as a field: quoted when it is empty or holds blanks, quotes or backslashes.
std::string QuoteField(const std::string& name);
// A number that reads back to the same double.
std::string NumberField(double value);
// Parses a whole field as a finite double.
bool ParseNumber(const std::string& field, double& value);
// An equation number: a whole number from 0 to 100000 (written with or without
// a decimal point). A value outside would not convert to an int.
bool IsEquationNumber(double value);
bool ParseEquationNumber(const std::string& field, int& value);
// Comma-separated values of one CSV line, with "..." quoting.
std::vector<std::string> SplitCsv(const std::string& line);
bool EqualsIgnoringCase(const std::string& a, const std::string& b);

}  // namespace qv::pdf
