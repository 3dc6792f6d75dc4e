// Reads and validates the problem definition file.
#include <fstream>

#include "qv/problem_file/problem_definition.h"
#include "text_fields.h"

namespace qv::pdf {
namespace {

constexpr const char* kMethods[] = {"PR", "SRK", "IDEAL"};
constexpr const char* kRequiredConstants[] = {"MW", "Tc", "Pc", "omega"};

// A line-driven state machine that fills the problem it was given. While a component or stream
// block is open, each line belongs to the last record of that list until a lone "end". Finish must
// be called after the last line, since it makes the checks that need the whole file.
class Reader {
public:
    explicit Reader(ProblemDefinition& p) : p_(p) {}

    // Handles one line's fields; false with the fault in `error`.
    bool Line(const std::vector<std::string>& f, std::string& error)
    {
        const std::string& key = f[0];
        // Open blocks are tested before the top-level keywords, so a "stream" line inside an
        // unfinished component is reported as unexpected there rather than starting a new record.
        if (open_ == Block::Component) return ComponentLine(f, error);
        if (open_ == Block::Stream) return StreamLine(f, error);
        if (key == "global-option-set" && f.size() == 2) {
            p_.globalOptionSet = f[1];
            return true;
        }
        if (key == "component" && f.size() == 3) {
            // The record is appended before its contents are read; ComponentLine then fills it
            // through back().
            p_.components.push_back({f[1], f[2], {}, {}});
            open_ = Block::Component;
            return true;
        }
        if (key == "option-set" && f.size() == 3) {
            // Stores the table's spelling rather than the file's, so "srk" is kept as "SRK".
            for (const char* m : kMethods)
                if (EqualsIgnoringCase(f[2], m)) {
                    p_.optionSets.push_back({f[1], m});
                    return true;
                }
            error = "unknown property method " + f[2];
            return false;
        }
        if (key == "henry-set" && f.size() == 2) {
            p_.henrySets.push_back(f[1]);
            return true;
        }
        if (key == "chemistry" && f.size() == 2) {
            p_.chemistries.push_back(f[1]);
            return true;
        }
        if (key == "free-water" && f.size() == 2) {
            p_.freeWaterSets.push_back(f[1]);
            return true;
        }
        if (key == "kij" && f.size() == 4) {
            KijRecord k{f[1], f[2], 0.0};
            // Ids are looked up among the components read so far, so component blocks must precede
            // the kij lines that use them.
            if (ComponentIndex(f[1]) < 0 || ComponentIndex(f[2]) < 0) {
                error = "kij of an unknown component";
                return false;
            }
            if (!ParseNumber(f[3], k.value)) return Bad(f[3], error);
            p_.kij.push_back(k);
            return true;
        }
        if (key == "stream" && f.size() == 4) {
            // The flows are sized from the components read so far and start at zero, so components
            // must also come before streams.
            StreamRecord s{f[1], 0.0, 0.0, std::vector<double>(p_.components.size(), 0.0)};
            if (!ParseNumber(f[2], s.t) || !ParseNumber(f[3], s.p) || s.t <= 0.0 || s.p <= 0.0)
                return Bad(f[2] + " " + f[3], error);
            p_.streams.push_back(std::move(s));
            open_ = Block::Stream;
            return true;
        }
        error = "unexpected line \"" + key + "\"";
        return false;
    }

    bool Finish(std::string& error)
    {
        // The input ended inside a block, so its last record may be incomplete.
        if (open_ != Block::None) {
            error = "missing \"end\"";
            return false;
        }
        if (p_.components.empty()) {
            error = "no components";
            return false;
        }
        for (const ComponentRecord& c : p_.components) {
            // Presence is tested separately from value: omega has to be given but may be zero or
            // negative, while the three constants checked below must also be positive.
            for (const char* name : kRequiredConstants)
                if (!HasConstant(c, name)) {
                    error = "component " + c.id + " has no " + name;
                    return false;
                }
            if (c.Constant("MW") <= 0.0 || c.Constant("Tc") <= 0.0 || c.Constant("Pc") <= 0.0) {
                error = "component " + c.id + " has a molecular weight or critical constant <= 0";
                return false;
            }
            // Constants are stored as doubles, so one that serves as an equation number needs its
            // own check. It is optional, and its absence is accepted.
            if (HasConstant(c, "cpig_eq") && !IsEquationNumber(c.Constant("cpig_eq"))) {
                error = "component " + c.id + ": cpig_eq is not an equation number";
                return false;
            }
        }
        return true;
    }

private:
    enum class Block { None, Component, Stream };

    static bool HasConstant(const ComponentRecord& c, const std::string& name)
    {
        // Constant() cannot tell an absent constant from one equal to its fallback, hence this
        // separate search.
        for (const auto& kv : c.constants)
            if (kv.first == name) return true;
        return false;
    }
    // Returns false in every case, so a caller can report the fault and leave in one statement.
    static bool Bad(const std::string& what, std::string& error)
    {
        error = "bad number " + what;
        return false;
    }
    // The comparison is exact, including case; -1 means not found. With duplicate ids the first
    // component is used.
    int ComponentIndex(const std::string& id) const
    {
        for (std::size_t i = 0; i < p_.components.size(); ++i)
            if (p_.components[i].id == id) return static_cast<int>(i);
        return -1;
    }

    bool ComponentLine(const std::vector<std::string>& f, std::string& error)
    {
        ComponentRecord& c = p_.components.back();
        if (f[0] == "end" && f.size() == 1) {
            open_ = Block::None;
            return true;
        }
        if (f[0] == "const" && f.size() == 3) {
            double v;
            if (!ParseNumber(f[2], v)) return Bad(f[2], error);
            // A repeated name replaces the earlier value instead of adding a second entry.
            c.SetConstant(f[1], v);
            return true;
        }
        // Eleven fields are the keyword, the property, the equation number and eight values. The
        // pointer list below must keep the order in which WriteComponent writes them.
        if (f[0] == "corr" && f.size() == 11) {
            CorrelationRecord k{f[1]};
            if (!ParseEquationNumber(f[2], k.eqno)) return Bad(f[2] + " (an equation number)", error);
            double* values[] = {&k.a, &k.b, &k.c, &k.d, &k.e, &k.tMin, &k.tMax, &k.tc};
            for (int i = 0; i < 8; ++i)
                if (!ParseNumber(f[3 + i], *values[i])) return Bad(f[3 + i], error);
            c.correlations.push_back(k);
            return true;
        }
        error = "unexpected line \"" + f[0] + "\" in component " + c.id;
        return false;
    }

    bool StreamLine(const std::vector<std::string>& f, std::string& error)
    {
        StreamRecord& s = p_.streams.back();
        if (f[0] == "end" && f.size() == 1) {
            open_ = Block::None;
            return true;
        }
        if (f[0] == "flow" && f.size() == 3) {
            const int i = ComponentIndex(f[1]);
            if (i < 0) {
                error = "stream " + s.id + ": unknown component " + f[1];
                return false;
            }
            // The index fits moleFlows because no component can be added while a stream block is
            // open. Components without a flow line keep zero, and a repeated line replaces the
            // earlier flow.
            if (!ParseNumber(f[2], s.moleFlows[i]) || s.moleFlows[i] < 0.0) return Bad(f[2], error);
            return true;
        }
        error = "unexpected line \"" + f[0] + "\" in stream " + s.id;
        return false;
    }

    ProblemDefinition& p_;
    Block open_ = Block::None;
};

}  // namespace

ReadResult ReadProblemDefinition(const std::string& path, ProblemDefinition& problem, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return ReadResult::CannotOpen;
    }
    return ReadProblemDefinition(in, path, problem, error);
}

ReadResult ReadProblemDefinition(std::istream& in, const std::string& path, ProblemDefinition& problem,
                                 std::string& error)
{
    // Clears results of an earlier read. After a Malformed result the problem holds whatever was
    // read before the fault.
    problem = {};
    Reader reader(problem);
    std::string text;
    std::vector<std::string> fields;
    int number = 0;
    bool header = false;
    // Captures the line counter by reference, so the message carries the line current at the time
    // of the call.
    auto fail = [&](const std::string& why) {
        error = path + " line " + std::to_string(number) + ": " + why;
        return ReadResult::Malformed;
    };
    while (std::getline(in, text)) {
        ++number;
        if (!SplitFields(text, fields)) return fail("unclosed quote");
        // Skipped lines are still counted, so reported numbers match the file. They may also stand
        // before the header.
        if (fields.empty() || fields[0][0] == '#') continue;
        if (!header) {
            if (fields.size() != 3 || fields[0] != "%" || fields[1] != "qvpdf")
                return fail("not a problem definition file (\"% qvpdf 1\" expected)");
            // The version is compared as text, so "01" is refused although it equals 1.
            if (fields[2] != std::to_string(kProblemFileVersion)) return fail("unsupported version " + fields[2]);
            header = true;
            continue;
        }
        std::string why;
        if (!reader.Line(fields, why)) return fail(why);
    }
    // Also reached when the file has only blank or comment lines.
    if (!header) return fail("empty file");
    std::string why;
    // Faults found by Finish concern the whole file and are reported with the number of the last
    // line read.
    if (!reader.Finish(why)) return fail(why);
    return ReadResult::Ok;
}

}  // namespace qv::pdf
