// The problem definition file: everything the property library needs from a
// case, written by the simulator stand-in's export and read by the library's
// CALLSETJMP. A text file, versioned ("% qvpdf 1" on its first line); the format
// is described in docs/proplib.md.
#pragma once

#include <istream>
#include <string>
#include <utility>
#include <vector>

namespace qv::pdf {

// A temperature correlation of a component: property name as in the databank
// (VaporPressure, LiquidDensity, ...), equation number and coefficients.
struct CorrelationRecord {
    std::string property;
    int eqno = 0;
    double a = 0, b = 0, c = 0, d = 0, e = 0;
    double tMin = 0, tMax = 0, tc = 0;
};

struct ComponentRecord {
    std::string id;                                         // the case's component id
    std::string databankId;                                 // the databank row it stands for
    std::vector<std::pair<std::string, double>> constants;  // name (databank column without unit), value
    std::vector<CorrelationRecord> correlations;

    // The constant's value, or `fallback` when it is absent.
    double Constant(const std::string& name, double fallback = 0.0) const;
    void SetConstant(const std::string& name, double value);
};

struct OptionSetRecord {
    std::string name;
    std::string method;  // PR, SRK or IDEAL
};

struct KijRecord {
    std::string first, second;  // component ids of the case
    double value = 0.0;
};

struct StreamRecord {
    std::string id;
    double t = 0.0, p = 0.0;        // K, Pa
    std::vector<double> moleFlows;  // kmol/s, in component order
};

struct ProblemDefinition {
    std::string globalOptionSet;
    std::vector<ComponentRecord> components;
    std::vector<OptionSetRecord> optionSets;
    std::vector<std::string> henrySets, chemistries, freeWaterSets;
    std::vector<KijRecord> kij;
    std::vector<StreamRecord> streams;
};

inline constexpr int kProblemFileVersion = 1;

// Writes the file; false with a message in `error` when it cannot be written or
// the description is incomplete (no components, a stream with the wrong number
// of flows).
bool WriteProblemDefinition(const ProblemDefinition& problem, const std::string& path, std::string& error);

enum class ReadResult { Ok, CannotOpen, Malformed };
// Reads the file; on Malformed `error` names the line and the fault.
ReadResult ReadProblemDefinition(const std::string& path, ProblemDefinition& problem, std::string& error);
// The same from a stream; `path` names it in the error.
ReadResult ReadProblemDefinition(std::istream& in, const std::string& path, ProblemDefinition& problem,
                                 std::string& error);

}  // namespace qv::pdf
