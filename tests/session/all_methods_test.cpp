// Every one of the 40 methods reaches the server through `qvarnex session` with
// arguments built from the type library alone: before a case is open each
// answers with a result (the guarded ones with their guard failure), and on an
// open case each answers again; nothing is refused as a malformed request and
// no simulator reference is left alive.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "qvarnex/type_library.h"
#include "session_requests.h"
#include "support/native_path.h"
#include "support/staged_program.h"

namespace qv::test {
namespace {

using nlohmann::json;
using qvarnex::ParamKind;

// A plausible value for every parameter the request must give.
json ArgumentFor(const qvarnex::ParamInfo& p)
{
    switch (p.kind) {
        case ParamKind::BstrIn:
        case ParamKind::LpstrIn:
            return "S1";
        case ParamKind::LongIn:
        case ParamKind::LongInOut:
        case ParamKind::IntInOut:
            return 1;
        case ParamKind::DoubleIn:
        case ParamKind::DoubleInOut:
            return 300.0;
        case ParamKind::DispatchIn:
            return "$simulator";
        case ParamKind::VariantIn:
            return "B1";
        case ParamKind::SafeArrayIn:
            if (p.elementType == VT_BSTR) return json::array({"S1", "S2"});
            if (p.elementType == VT_R8) return json::array({0.01, 0.02});
            return json::array({1, 0, 0, 0, 0});
        case ParamKind::CArrayIn:
            return p.elementType == VT_R8 ? json::array({300.0, 350.0}) : json::array({1, 1});
        case ParamKind::CArrayInOut:
            return json::array({0, 0, 0});
        case ParamKind::BstrArrayIn:
            return json::array({"E1curve", "S1"});
        default:
            return nullptr;  // a result: never given
    }
}

std::string RequestLine(const qvarnex::MethodInfo& m, const std::string& plant)
{
    json args = json::object();
    for (const qvarnex::ParamInfo& p : m.params)
        if (RequestGives(p)) args[std::string(p.name)] = ArgumentFor(p);
    if (m.name == "InitQueryVireo") args["bFileName"] = plant;
    if (m.name == "InitQueryVireoSimhostContext") args["vxName"] = plant;
    if (m.name == "EndVXCase") args["isStartedByVarnex"] = 0;
    return Request(m.name, args).dump();
}

std::vector<json> Responses(const std::string& output)
{
    std::vector<json> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(json::parse(line));
    return lines;
}

class AllMethods : public StagedProgramTest {};

TEST_F(AllMethods, EachAnswersBeforeAndAfterACaseIsOpen)
{
    // A copy: the calculations write their files beside the case.
    const std::string plant = NativePath(folder + "/plant.vxw");
    std::filesystem::copy_file(QV_PLANT_CASE, plant);
    std::string script = json{{"call", "$simulator.start"}, {"args", {{"path", plant}}}}.dump() + "\n";
    for (const qvarnex::MethodInfo& m : qvarnex::kMethods)
        if (m.name != "InitQueryVireo" && m.name != "InitQueryVireoSimhostContext")
            script += RequestLine(m, plant) + "\n";
    script += json{{"call", "$release"}}.dump() + "\n";
    for (const qvarnex::MethodInfo& m : qvarnex::kMethods) script += RequestLine(m, plant) + "\n";
    script += json{{"call", "$release"}}.dump() + "\n" + json{{"call", "$state"}}.dump() + "\n";

    ASSERT_EQ(Run("session " + registryOption, script), 0) << errors;
    const std::vector<json> responses = Responses(output);
    ASSERT_EQ(responses.size(), 2 * std::size(qvarnex::kMethods) + 2) << output;

    std::size_t at = 1;  // after $simulator.start
    auto expectAnswer = [&](const qvarnex::MethodInfo& m) {
        const json& r = responses.at(at++);
        EXPECT_EQ(r.value("call", ""), m.name);
        EXPECT_FALSE(r.contains("error")) << r.dump();
        EXPECT_TRUE(r.contains("hr")) << r.dump();
        return r;
    };
    for (const qvarnex::MethodInfo& m : qvarnex::kMethods) {
        if (m.name == "InitQueryVireo" || m.name == "InitQueryVireoSimhostContext") continue;
        const json r = expectAnswer(m);
        if (m.name == "GetFlowSheetData" || m.name == "HighLightObject" || m.name == "ClearHighLight") {
            EXPECT_EQ(r["hr_hex"], "0x80004005") << m.name << " without a case fails through its guard";
        }
    }
    ++at;  // $release
    for (const qvarnex::MethodInfo& m : qvarnex::kMethods) {
        const json r = expectAnswer(m);
        if (m.name == "InitQueryVireo" || m.name == "GetFlowSheetData" || m.name == "InitQueryVireoSimhostContext") {
            EXPECT_EQ(r["hr"], 0) << m.name << " on the example case: " << r.dump();
        }
    }
    ++at;  // $release
    EXPECT_EQ(responses.at(at)["out"]["live_references"], 0) << "simulator nodes or lists left alive";
}

}  // namespace
}  // namespace qv::test
