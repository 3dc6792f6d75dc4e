// Hostile arguments for every parameter of all 40 methods through `qvarnex
// session`, on an open case: null, empty, control characters, a NUL and a
// megabyte in every text; 0, -1 and the extremes in every integer; NaN, the
// infinities and the extremes in every number; empty, short and oversized
// arrays, lower bounds at the extremes and NaN or NUL elements. Each request
// gets its documented answer (the refusals below exactly, else one of the
// documented result codes), the session answers every next request, and no
// simulator reference is left.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "qvarnex/type_library.h"
#include "session_requests.h"
#include "support/staged_program.h"

namespace qv::test {
namespace {

using nlohmann::json;
using qvarnex::ParamKind;

// What a variant must get: E_INVALIDARG, the client's refusal ("error"), or
// any documented result.
enum class Expect { Invalid, Refused, Documented };

// One hostile value for one parameter: the JSON that replaces the base value, the kind of answer
// it must get, and the words that name it in a failure's label.
struct Variant {
    json value;
    Expect expect;
    std::string what;
};

// The documented results, and E_POINTER for a null text or array.
const std::set<std::string> kDocumented = [] {
    // The set in session_requests.h is an inline variable defined earlier in this translation
    // unit, so it is constructed before this copy is made. Adding to the copy keeps E_POINTER out
    // of the set other tests share.
    std::set<std::string> codes = kDocumentedResults;
    codes.insert("0x80004003");
    return codes;
}();

// A valid value for every parameter a request gives, on the example case.
json BaseValue(const qvarnex::MethodInfo& m, const qvarnex::ParamInfo& p)
{
    // Looked up by parameter name alone, so one value serves every method with a parameter of that
    // name. A braced list becomes a JSON array: {0} is the one-element array [0], not the number
    // 0.
    static const std::map<std::string_view, json> kByName = {{"PVFlashLow", 0},
                                                             {"PVFlashHi", 0},
                                                             {"VFracLow", 0.0},
                                                             {"VFracHi", 0.0},
                                                             {"nFlashCode", 2},
                                                             {"side", 1},
                                                             {"stages", 2},
                                                             {"isDefined", {0, 0}},
                                                             {"moleVFsupp", 0.0},
                                                             {"moleVFtarg", 1.0},
                                                             {"supplyFlashCode", 2},
                                                             {"targetFlashCode", 2},
                                                             {"byID", 0},
                                                             {"dbVfrac", 0.5},
                                                             {"TempHiLow", {1e35, 1e35}},
                                                             {"NPres", {0}},
                                                             {"Pressure", {2e5}},
                                                             {"TempInOut", {300.0, 330.0}},
                                                             {"PresInOut", {2e5, 1.9e5}},
                                                             {"vPsfName", {"PREHEAT", "FEED"}},
                                                             {"saStreamID", {"FEED", "S2"}},
                                                             {"saPropCalc", {1, 0, 0, 0, 0}},
                                                             {"bBlockId", "C1"},
                                                             {"blockName", "C1"},
                                                             {"bName", "E1"},
                                                             {"isStartedByVarnex", 1},
                                                             {"isFromTubewise", 0},
                                                             {"bVisFlag", 0},
                                                             {"dbPres", 2e5},
                                                             {"dbPres1", 2e5},
                                                             {"dbPres2", 2e5},
                                                             {"Psupp", 2e5},
                                                             {"Ptarg", 2e5}};
    // This comes before the name table because the same name is a plain integer for LongIn and an
    // array for other kinds, which a table keyed by name cannot express.
    if (p.name == "nPoints") return p.kind == ParamKind::LongIn ? json(6) : json::array({6});
    if (auto it = kByName.find(p.name); it != kByName.end()) return it->second;
    // Parameters without an entry in the table fall back on a value of the right JSON type for
    // their kind.
    switch (p.kind) {
        case ParamKind::BstrIn:
        case ParamKind::LpstrIn:
            return "FEED";
        case ParamKind::LongIn:
        case ParamKind::LongInOut:
        case ParamKind::IntInOut:
            return 1;
        case ParamKind::DoubleIn:
        case ParamKind::DoubleInOut:
            return 300.0;
        case ParamKind::DispatchIn:
            return nullptr;
        case ParamKind::VariantIn:
            return json::array({"C1"});
        case ParamKind::SafeArrayIn:
            // Real arrays get two elements for MixStreams and otherwise four quarters, which sum
            // to 1. The lengths matter to Variants, which derives its short arrays and its lower
            // bounds from them.
            if (p.elementType == VT_R8)
                return m.name == "MixStreams" ? json{300.0, 330.0} : json{0.25, 0.25, 0.25, 0.25};
            return json::array({1, 0, 0, 0, 0});
        default:
            return json::array({300.0});
    }
}

// The arrays whose length and elements are both validated. Variants expects E_INVALIDARG when one
// of them is empty, cut to one element, grown to 10000 elements or holds a poisoned first element;
// other safe arrays may give any documented result there.
bool Flows(const qvarnex::ParamInfo& p) { return p.name == "saMoleFlow" || p.name == "samoleFrac"; }

// Numbers the method uses with the base arguments, checked against the physical ranges.
bool CheckedNumber(const qvarnex::MethodInfo& m, const qvarnex::ParamInfo& p)
{
    // Keyed by method and parameter together, because a name such as dbTemp is not expected to be
    // checked in every method that has it. The list depends on the flash codes in BaseValue:
    // another code can change which numbers a method uses, so change the two together.
    static const std::set<std::pair<std::string_view, std::string_view>> kChecked = {
        {"FlashStream", "dbTemp"},          {"FlashStream", "dbPres"},          {"FlashWithMoleFrac", "dbTemp"},
        {"FlashWithMoleFrac", "dbPres"},    {"CheckStreamFlashCodes", "Tsupp"}, {"CheckStreamFlashCodes", "Psupp"},
        {"CheckStreamFlashCodes", "Ttarg"}, {"CheckStreamFlashCodes", "Ptarg"}};
    const bool curve = m.name.starts_with("Compute");
    return kChecked.count({m.name, p.name}) ||
           (curve && (p.name == "dbTemp1" || p.name == "dbTemp2" || p.name == "dbPres1" || p.name == "dbPres2"));
}

std::vector<Variant> Variants(const qvarnex::MethodInfo& m, const qvarnex::ParamInfo& p)
{
    const std::string megabyte(1 << 20, 'x');
    // The explicit length of 3 keeps the NUL and the B; built from the bare literal, the string
    // would end after the A.
    const json nul = std::string("A\0B", 3);
    const double huge = std::numeric_limits<double>::max();
    switch (p.kind) {
        case ParamKind::BstrIn:
        case ParamKind::LpstrIn:
            // Only the NUL has one exact answer. The newline among the control characters does not
            // break the one-request-per-line script, because dump() writes it as an escape.
            return {{nullptr, Expect::Documented, "null"},
                    {"", Expect::Documented, "empty"},
                    {"\x01\x02\n\t\x7f", Expect::Documented, "control characters"},
                    {nul, Expect::Invalid, "a NUL"},
                    {megabyte, Expect::Documented, "1 MB"}};
        case ParamKind::LongIn:
        case ParamKind::LongInOut:
        case ParamKind::IntInOut: {
            // Every integer variant of nPoints must be rejected, INT_MAX included. For side and
            // stages only INT_MAX is refused by the client; 0, -1 and INT_MIN ask for no elements
            // beyond those given and go through to a documented result.
            const Expect e = p.name == "nPoints" ? Expect::Invalid : Expect::Documented;
            // A count of a C array asks for more elements than the array holds.
            const Expect count = p.name == "side" || p.name == "stages" ? Expect::Refused : e;
            return {{0, e, "0"},
                    {-1, e, "-1"},
                    {std::numeric_limits<std::int32_t>::min(), e, "INT_MIN"},
                    {std::numeric_limits<std::int32_t>::max(), count, "INT_MAX"}};
        }
        case ParamKind::DoubleIn:
        case ParamKind::DoubleInOut: {
            const bool checked = CheckedNumber(m, p);
            // A duty must be finite but has no range to satisfy, so NaN and the infinities are
            // invalid for it while the largest double is not. A checked number fails on all six
            // variants, the denormal included.
            const Expect nonFinite = checked || p.name == "duty" ? Expect::Invalid : Expect::Documented;
            const Expect extreme = checked ? Expect::Invalid : Expect::Documented;
            // JSON has no literals for NaN and the infinities, and dump() would write such a
            // double as null, so they are sent as the texts "NaN", "Infinity" and "-Infinity".
            return {{"NaN", nonFinite, "NaN"}, {"Infinity", nonFinite, "+inf"}, {"-Infinity", nonFinite, "-inf"},
                    {huge, extreme, "max"},    {-huge, extreme, "-max"},        {5e-324, extreme, "denormal"}};
        }
        case ParamKind::SafeArrayIn: {
            json base = BaseValue(m, p);
            // The upper bound is lbound + n - 1. With n = 4, a lower bound of 2147483644 puts it
            // exactly at 2147483647, which must work; a lower bound of 2147483647 would put it at
            // 2147483650, which must be refused. That last variant needs a base of at least two
            // elements.
            const std::size_t n = base.size();
            json oversized = json::array();
            for (int i = 0; i < 10000; ++i) oversized.push_back(base[0]);
            json poisoned = base;
            // The bad element suits the element type: a text with a NUL, a NaN, or for integer
            // arrays merely 0, which is why those still expect a documented result.
            poisoned[0] = p.elementType == VT_BSTR ? nul : p.elementType == VT_R8 ? json("NaN") : json(0);
            const Expect lengthMatters = Flows(p) ? Expect::Invalid : Expect::Documented;
            return {{json::array(), lengthMatters, "empty"},
                    {json::array({base[0]}), lengthMatters, "short"},
                    {oversized, lengthMatters, "oversized"},
                    {{{"lbound", std::numeric_limits<std::int32_t>::min()}, {"values", base}},
                     Expect::Documented,
                     "lbound INT_MIN"},
                    {{{"lbound", std::numeric_limits<std::int32_t>::max() - static_cast<std::int64_t>(n) + 1},
                      {"values", base}},
                     Expect::Documented,
                     "upper bound INT_MAX"},
                    {{{"lbound", std::numeric_limits<std::int32_t>::max()}, {"values", base}},
                     Expect::Refused,
                     "upper bound past INT_MAX"},
                    {poisoned, p.elementType == VT_BSTR || Flows(p) ? Expect::Invalid : Expect::Documented,
                     "NaN or NUL element"}};
        }
        case ParamKind::CArrayIn:
        case ParamKind::CArrayInOut:
        case ParamKind::BstrArrayIn: {
            json base = BaseValue(m, p);
            json oversized = base;
            for (int i = 0; i < 1000; ++i) oversized.push_back(base[0]);
            // An array with fewer elements than the call needs is refused by the client, while
            // surplus elements are accepted.
            std::vector<Variant> v = {{json::array(), Expect::Refused, "empty"},
                                      {oversized, Expect::Documented, "oversized"}};
            // A base of one element, such as Pressure with [2e5], is already its own one-element
            // array, so a short variant would be a valid request and the refusal would never come.
            if (base.size() > 1) v.push_back({json::array({base[0]}), Expect::Refused, "short"});
            json poisoned = base;
            poisoned[0] = p.kind == ParamKind::BstrArrayIn ? nul : p.elementType == VT_R8 ? json("NaN") : json(0);
            // Of the number arrays, only these two are expected to reject a NaN; one in TempHiLow,
            // for instance, may give any documented result.
            const bool checkedNumbers = p.name == "TempInOut" || p.name == "PresInOut";
            v.push_back({poisoned,
                         p.kind == ParamKind::BstrArrayIn || checkedNumbers ? Expect::Invalid : Expect::Documented,
                         "NaN or NUL element"});
            return v;
        }
        // The megabyte is sent as a bare text instead of a list, so it tries the other form a
        // variant can take.
        case ParamKind::VariantIn:
            return {{nullptr, Expect::Documented, "null"},
                    {json::array(), Expect::Documented, "empty list"},
                    {json::array({nul}), Expect::Invalid, "a NUL"},
                    {megabyte, Expect::Documented, "1 MB"}};
        case ParamKind::DispatchIn:
            return {{nullptr, Expect::Documented, "null"}};
        // A kind without a case gives no variants, so its parameters are silently not tested. A
        // new input kind needs a case here as well as in BaseValue.
        default:
            return {};
    }
}

class HostileArguments : public StagedProgramTest {};

// The whole script is built first and fed to one session process, and the responses are then
// matched to the requests by position. One process for all requests is what shows that a hostile
// request does not spoil the next.
TEST_F(HostileArguments, EveryParameterOfEveryMethodGetsItsDocumentedAnswer)
{
    const std::string casePath = folder + "/plant.vxw";
    std::filesystem::copy_file(QV_PLANT_CASE, casePath);
    const json open = Request("InitQueryVireo", {{"bFileName", casePath}, {"isFromTubewise", 0}});
    // The answer expected for the request at the same position in the script.
    struct Sent {
        std::string label;
        Expect expect;
    };
    std::vector<Sent> sent;
    std::string script;
    // Every request has to go through here: a line added to the script alone would shift all later
    // responses against their expectations.
    auto send = [&](const json& request, const std::string& label, Expect expect) {
        script += request.dump() + "\n";
        sent.push_back({label, expect});
    };
    for (const qvarnex::MethodInfo& m : qvarnex::kMethods) {
        // The case is opened again before each method, so that whatever the previous method's
        // requests did to it does not decide this method's answers.
        send(open, "open before " + std::string(m.name), Expect::Documented);
        json base = json::object();
        for (const qvarnex::ParamInfo& p : m.params)
            if (RequestGives(p)) base[std::string(p.name)] = BaseValue(m, p);
        for (const qvarnex::ParamInfo& p : m.params) {
            if (!RequestGives(p)) continue;
            for (const Variant& v : Variants(m, p)) {
                // A fresh copy of the base for each variant keeps exactly one argument hostile, so
                // the answer can be laid to the parameter named in the label.
                json args = base;
                args[std::string(p.name)] = v.value;
                send(Request(m.name, args), std::string(m.name) + " " + std::string(p.name) + ": " + v.what, v.expect);
            }
        }
    }
    // The order matters: the case is ended, then the references are released, and only then is the
    // state asked for, so that the last response counts what is left after the clean-up.
    send(Request("EndVXCase", {{"isStartedByVarnex", 0}}), "end", Expect::Documented);
    send({{"call", "$release"}}, "release", Expect::Documented);
    send({{"call", "$state"}}, "state", Expect::Documented);

    RecordProperty("requests", static_cast<int>(sent.size()));
    ASSERT_EQ(Run("session --registry " + registry, script), 0) << errors.substr(0, 2000);
    std::istringstream in(output);
    std::size_t i = 0;
    json last;
    for (std::string line; std::getline(in, line); ++i) {
        // Guards the index into sent; too few responses are caught by the count after the loop.
        ASSERT_LT(i, sent.size()) << "more responses than requests";
        last = json::parse(line);
        const Sent& s = sent[i];
        switch (s.expect) {
            case Expect::Refused:
                EXPECT_TRUE(last.contains("error")) << s.label;
                break;
            // When there is no hr_hex, the default carries the client's error text into the
            // comparison, so the failure shows why the request was refused.
            case Expect::Invalid:
                EXPECT_EQ(last.value("hr_hex", "<refused: " + last.value("error", std::string()) + ">"), "0x80070057")
                    << s.label;
                break;
            case Expect::Documented:
                // A refusal by the client fails here even though the request is hostile. A
                // response without hr_hex fails too, as the empty text is not in the set.
                EXPECT_FALSE(last.contains("error")) << s.label << ": " << last.value("error", std::string());
                EXPECT_TRUE(kDocumented.count(last.value("hr_hex", ""))) << s.label << ": " << last.value("hr_hex", "");
                break;
        }
    }
    EXPECT_EQ(i, sent.size()) << "every request is answered";
    // This is the answer to $state only if every request was answered, since last simply holds the
    // final line read.
    EXPECT_EQ(last["out"]["live_references"], 0);
}

}  // namespace
}  // namespace qv::test
