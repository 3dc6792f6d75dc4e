// The staged qvarnex program run as a user runs it: installed into a registry
// file of the test's own with `qvarnex register --registry`, then driven
// through `qvarnex session` and `qvarnex extract`.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "json_text.h"
#include "support/staged_program.h"
#include "support/text_files.h"

using qv::test::ReadText;
using qv::test::WriteText;
using qvclient::Json;

namespace {

// The installed registry text is searched for this exact string, so the stage path has to be
// spelled the same way here as in the program that registers it.
const std::string kStage = QV_STAGE_DIR;
const std::string kHeater = std::string(QV_CLIENT_CASES) + "/heater.vxw";
const std::string kPlant = std::string(QV_SOURCE_DIR) + "/examples/plant.vxw";

// The tests read the inherited output and errors after a Run. A test that runs the program twice
// must finish with the first output, or parse it into a value, before the next Run.
class EndToEndTest : public qv::test::StagedProgramTest {
protected:
    // Parses the session's standard output line by line, so element i is the response to request
    // line i. A line that is not JSON makes Json::parse throw, which fails the calling test.
    std::vector<Json> Responses() const
    {
        std::vector<Json> responses;
        std::istringstream in(output);
        for (std::string line; std::getline(in, line);) responses.push_back(Json::parse(line));
        return responses;
    }
};

// Keeps the order in which the calls reached the sink, so a comparison checks the sequence as well
// as the set. The response must have a "sink" member, because looking up a key in a const Json
// cannot add a missing one.
std::vector<std::string> SinkNames(const Json& response)
{
    std::vector<std::string> names;
    for (const Json& call : response["sink"]) names.push_back(call["name"]);
    return names;
}

}  // namespace

// The body does not run register itself: the registry file is already filled when it starts. The
// first half therefore checks the state that the runs with --registry in the other tests build on.
TEST_F(EndToEndTest, RegisterInstallsTheClassesAndTheSimulatorFoldersAndUnregisterRemovesThem)
{
    const std::string installed = ReadText(registry);
    EXPECT_NE(installed.find("[HKEY_CLASSES_ROOT\\QVarnex.QueryVireo]"), std::string::npos);
    EXPECT_NE(installed.find("[HKEY_CLASSES_ROOT\\Vxwn.Document]"), std::string::npos);
    // The closing quote belongs to the searched text, so a longer value such as the stage path
    // with a subfolder appended would not match.
    EXPECT_NE(installed.find("\"vxtop\"=\"" + kStage + "\""), std::string::npos);
    EXPECT_NE(installed.find("\"mmtop\"=\"" + kStage + "/mm\""), std::string::npos);
    EXPECT_NE(installed.find("\"mmcommontop\"=\"" + kStage + "/common\""), std::string::npos);

    // An assertion, because the searches below prove a removal only if unregister itself
    // succeeded.
    ASSERT_EQ(Run("unregister --registry " + registry), 0) << output;
    const std::string removed = ReadText(registry);
    EXPECT_EQ(removed.find("QVarnex.QueryVireo"), std::string::npos);
    EXPECT_EQ(removed.find("vxtop"), std::string::npos);
}

TEST_F(EndToEndTest, SessionOpensExtractsAndClosesACaseOneResponsePerRequest)
{
    // Seven request lines, the second of them deliberately not JSON, to show that the session
    // answers it and goes on. The line breaks stand in ordinary literals because a raw string
    // would keep the backslash and the n as two characters.
    const std::string requests = R"({"call":"InitQueryVireo","args":{"bFileName":")" + kHeater +
                                 R"(","isFromTubewise":0}})"
                                 "\n"
                                 "not json\n"
                                 R"({"call":"GetFlowSheetData"})"
                                 "\n"
                                 R"({"call":"IsFlowSheetChanged","args":{"bChange":7}})"
                                 "\n"
                                 R"({"call":"EndVXCase","args":{"isStartedByVarnex":0}})"
                                 "\n"
                                 R"({"call":"GetFlowSheetData","answers":["cancel"]})"
                                 "\n"
                                 R"({"call":"$release"})"
                                 "\n";
    ASSERT_EQ(Run("session --registry " + registry, requests), 0);
    const std::vector<Json> r = Responses();
    // The malformed line is answered too, so seven lines give seven responses. The checks below
    // index up to r[6], which is why a wrong count has to stop the test here.
    ASSERT_EQ(r.size(), 7u) << output;

    EXPECT_EQ(r[0]["hr_hex"], "0x00000000") << r[0];
    EXPECT_EQ(SinkNames(r[0]),
              (std::vector<std::string>{"ResetExtract", "SourceProgram", "SelectSourceProgram", "SourceCasePath"}));
    EXPECT_EQ(r[1]["error"], "malformed request: not a JSON object");

    EXPECT_EQ(r[2]["hr"], 0) << r[2];
    // The sink is compared as text so that the spelling of numbers is checked too: counts stay
    // integers such as 0, while reals show a point or an exponent, such as -1000.0 and 1e+35.
    const std::string sink = qvclient::JsonLine(r[2]["sink"]);
    EXPECT_NE(sink.find(R"({"dispid":58,"kind":"method","name":"AddBlock","args":["B1","HEATER",0,0,1e+35,null,0]})"),
              std::string::npos)
        << sink;
    EXPECT_NE(sink.find(R"("name":"AddUtilityUsage","args":["CW","B1",-1000.0,0.5]})"), std::string::npos) << sink;

    // The request sent 7 and the response holds 1, so the value was written by the call and is not
    // the argument echoed back.
    EXPECT_EQ(r[3]["out"]["bChange"], 1) << "GetFlowSheetData ran the case again";
    EXPECT_EQ(r[4]["hr"], 0);
    // The case was ended by the request before, so this extraction can only report the lost
    // connection. The request offers "cancel" as its answer, but the box has just an ok button and
    // the recorded answer is "ok".
    EXPECT_EQ(qvclient::JsonLine(r[5]["messages"]),
              R"([{"text":"Connection to QueryVireo is not available.!","caption":"QVarnex","buttons":"ok",)"
              R"("icon":"none","answer":"ok"}])");
    EXPECT_EQ(r[5]["hr_hex"], "0x80004005");
    EXPECT_EQ(r[6]["out"]["references"], 0) << "the client held the only reference";
}

TEST_F(EndToEndTest, AStartedSimulatorIsAttachedRecordedAndLeftWithoutLeakedReferences)
{
    // "$simulator" stands for the object that the first request starts, so $simulator.start has to
    // come before the call that passes it. The two $state requests, r[4] and r[7], take the
    // counters before the case is ended and after the object is released.
    const std::string requests =
        R"({"call":"$simulator.start","args":{"path":")" + kHeater +
        R"("}})"
        "\n"
        R"({"call":"InitQueryVireoSimhostContext","args":{"lpSimhostContext":"$simulator","vxName":")" +
        kHeater +
        R"(","isFromTubewise":0}})"
        "\n"
        R"({"call":"GetFlowSheetData"})"
        "\n"
        R"({"call":"HighLightObject","args":{"bObjectList":"B1","bParseStr":",","bBlockOrStream":"BLOCK"}})"
        "\n"
        R"({"call":"$state"})"
        "\n"
        R"({"call":"EndVXCase","args":{"isStartedByVarnex":1}})"
        "\n"
        R"({"call":"$release"})"
        "\n"
        R"({"call":"$state"})"
        "\n";
    ASSERT_EQ(Run("session --registry " + registry, requests), 0);
    const std::vector<Json> r = Responses();
    ASSERT_EQ(r.size(), 8u) << output;
    EXPECT_EQ(r[0]["hr"], 0) << r[0];
    EXPECT_EQ(r[1]["hr"], 0) << r[1];
    // Opening by file name in the test above also sends SourceCasePath as a fourth call; attaching
    // to a running simulator does not.
    EXPECT_EQ(SinkNames(r[1]), (std::vector<std::string>{"ResetExtract", "SourceProgram", "SelectSourceProgram"}));
    EXPECT_EQ(r[2]["hr"], 0) << r[2];
    // The "simulator" member of a response lists the calls made on the simulator during that one
    // request.
    EXPECT_EQ(r[2]["simulator"][0]["call"], "RunCase") << "the attached case still needed a run";
    EXPECT_EQ(r[3]["simulator"][0]["call"], "HighlightNode") << r[3];
    // The request names the block as plain B1; the state below shows the highlight under its full
    // tree path.
    EXPECT_EQ(r[4]["out"]["simulators"][0]["highlights"], Json{"Data\\Blocks\\B1"});
    EXPECT_GT(r[4]["out"]["live_references"], 0) << "the server holds the tree root";
    EXPECT_EQ(r[5]["simulator"], Json::array()) << "the user's simulator is neither hidden nor closed";
    // The count was above zero in r[4], so reaching zero here shows that ending the case and
    // releasing the object gave back the references they held.
    EXPECT_EQ(r[7]["out"]["live_references"], 0) << r[7];
    // The open, the extraction and the highlight read the tree; ending the
    // case and releasing the object make no further calls on it.
    const std::uint64_t afterHighlight = r[4]["out"]["operations"];
    // The lower bound gives the equality below its meaning: a counter that stayed at zero would
    // pass that comparison as well.
    EXPECT_GT(afterHighlight, 10u) << r[4];
    EXPECT_EQ(r[7]["out"]["operations"], afterHighlight) << r[7];
}

TEST_F(EndToEndTest, TheSimulatorTheServerCreatesIsRecordedUntilItIsClosedAndReleasedNoNodeLeft)
{
    // A simulator is started here too, but the case is opened by file name and the simulator is
    // not passed. It serves as a control: the server's work must leave it alone.
    const std::string requests =
        R"({"call":"$simulator.start","args":{"path":")" + kHeater +
        R"("}})"
        "\n"
        R"({"call":"InitQueryVireo","args":{"bFileName":")" +
        kHeater +
        R"(","isFromTubewise":0}})"
        "\n"
        R"({"call":"GetFlowSheetData"})"
        "\n"
        R"({"call":"HighLightObject","args":{"bObjectList":"B1","bParseStr":",","bBlockOrStream":"BLOCK"}})"
        "\n"
        R"({"call":"$state"})"
        "\n"
        R"({"call":"EndVXCase","args":{"isStartedByVarnex":0}})"
        "\n"
        R"({"call":"$state"})"
        "\n";
    ASSERT_EQ(Run("session --registry " + registry, requests), 0);
    const std::vector<Json> r = Responses();
    ASSERT_EQ(r.size(), 7u) << output;
    ASSERT_EQ(r[1]["hr"], 0) << r[1];

    // The started simulator is number 1; the server opened the case in one of its own.
    const Json opened = r[4]["out"]["simulators"];
    // The second element is taken by reference below, so the size has to be certain first.
    ASSERT_EQ(opened.size(), 2u) << r[4];
    EXPECT_EQ(opened[0]["origin"], "started");
    // Both simulators have the same case open and so both have a block B1. The empty list shows
    // that the highlight went to the server's own simulator.
    EXPECT_EQ(opened[0]["highlights"], Json::array());
    const Json& server = opened[1];
    EXPECT_EQ(server["origin"], "server");
    // The braces build an array with one string in it, not a bare string, to match the list in the
    // state.
    EXPECT_EQ(server["highlights"], Json{"Data\\Blocks\\B1"});
    EXPECT_GT(r[4]["out"]["live_references"], 0) << "the server holds the tree root";

    const Json& number = server["simulator"];
    // The simulator's number is taken from the state and spliced into the expected text, so the
    // test does not fix how numbers are given out. Comparing the whole array also shows that the
    // extraction made exactly one recorded call.
    EXPECT_EQ(r[2]["simulator"], Json::parse(R"([{"call":"RunCase","simulator":)" + number.dump() + "}]"));
    EXPECT_EQ(r[3]["simulator"],
              Json::parse(R"([{"call":"HighlightNode","path":"Data\\Blocks\\B1","simulator":)" + number.dump() + "}]"));
    // The order counts: the simulator is hidden first and then closed without saving. With
    // isStartedByVarnex 1 and an attached simulator, the test above sees no call at all.
    EXPECT_EQ(r[5]["simulator"],
              Json::parse(R"([{"call":"SetVisible","visible":false,"simulator":)" + number.dump() +
                          R"(},{"call":"CloseCase","save":false,"simulator":)" + number.dump() + "}]"))
        << "recorded though the server released the simulator in the same request";

    // This session sends no $release, so the references must already be gone once EndVXCase has
    // been answered.
    EXPECT_EQ(r[6]["out"]["live_references"], 0) << r[6];
    EXPECT_EQ(r[6]["out"]["simulators"].size(), 1u) << "only the started simulator is left: " << r[6];
}

TEST_F(EndToEndTest, ExtractWritesTheFlowsheetOfTheExampleWithEveryObjectOnce)
{
    // The recorded calls go to a file of their own, which leaves standard output holding just the
    // flowsheet, so it can be parsed as one document.
    const std::string calls = folder + "/calls.jsonl";
    ASSERT_EQ(Run("extract " + kPlant + " --registry " + registry + " --calls " + calls), 0) << errors;
    const Json flowsheet = Json::parse(output);
    // Returns the names in one list in flowsheet order. Since whole vectors are compared, a
    // repeated, missing or moved object fails the check.
    auto names = [&](const char* list) {
        std::vector<std::string> out;
        for (const Json& item : flowsheet[list]) out.push_back(item["name"]);
        return out;
    };
    // B1, B2 and B3 are streams in this example, whereas B1 is a block in the heater case. The
    // extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ(names("streams"),
              (std::vector<std::string>{"FEED", "S2", "S3", "D1", "B1", "B2", "B3", "PROD", "HIER1.S10", "HIER1.S11"}));
    EXPECT_EQ(names("energy_streams"), (std::vector<std::string>{"Q1", "W1"}));
    EXPECT_EQ(names("utilities"), (std::vector<std::string>{"LPS", "CW", "ELEC"}));
    EXPECT_EQ(names("blocks"), (std::vector<std::string>{"PREHEAT", "P1", "HIER1.K1"}));
    EXPECT_EQ(names("exchangers"), std::vector<std::string>{"E1"});
    EXPECT_EQ(names("columns"), std::vector<std::string>{"C1"});
    EXPECT_EQ(names("connectors"), (std::vector<std::string>{"HIER1.F(IN)", "HIER1.P(OUT)"}));
    EXPECT_EQ(flowsheet["results"]["GetFlowSheetData"], "0x00000000");

    std::ifstream in(calls);
    // The first line is enough to show that the recording starts at the reset, before any object
    // is sent.
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first, R"({"dispid":21,"kind":"method","name":"ResetExtract","args":[]})");
}

TEST_F(EndToEndTest, ExtractWritesTheCallsToStandardOutputForADash)
{
    ASSERT_EQ(Run("extract " + kPlant + " --registry " + registry + " --calls -"), 0) << errors;
    // Calls and flowsheet share standard output here, so the whole text is not one JSON document
    // and is searched instead of parsed.
    EXPECT_EQ(output.substr(0, output.find('\n')), R"({"dispid":21,"kind":"method","name":"ResetExtract","args":[]})");
    // The blank after the colon is the indented form; the recorded calls above are written without
    // blanks.
    EXPECT_NE(output.find("\"GetFlowSheetData\": \"0x00000000\""), std::string::npos) << "the flowsheet follows";
    // Relative names are resolved against the test's folder, as the bad.vxw case below shows, so a
    // dash taken for a file name would leave a file there.
    EXPECT_FALSE(std::filesystem::exists(folder + "/-"));
}

TEST_F(EndToEndTest, ExtractOfChosenBlocksSendsThemAndTheStreamsTheyUse)
{
    ASSERT_EQ(Run("extract " + kPlant + " --registry " + registry + " --blocks E1"), 0);
    const Json flowsheet = Json::parse(output);
    EXPECT_EQ(flowsheet["exchangers"].size(), 1u);
    // A list with nothing in it is still present as an empty array, so a reader need not test for
    // the key.
    EXPECT_EQ(flowsheet["blocks"], Json::array());
    // A set, because this test is about which streams are sent; neither their order nor a repeat
    // would show here.
    std::set<std::string> streams;
    for (const Json& s : flowsheet["streams"]) streams.insert(s["name"]);
    EXPECT_EQ(streams, (std::set<std::string>{"B1", "B2", "S2", "S3"}));
    EXPECT_EQ(flowsheet["connectors"], Json::array());
}

TEST_F(EndToEndTest, ExtractForTheExchangerDesignClientCopiesACaseOutOfTheInstallation)
{
    // A case inside the installation's protected folder (mmtop = <stage>/mm).
    const std::string protectedFolder = kStage + "/mm/" + std::filesystem::path(folder).filename().string();
    // The mm folder may not exist in the stage yet, so its parents are created as well. The
    // subfolder borrows the name of the test's own folder to stay apart from other content of the
    // stage.
    std::filesystem::create_directories(protectedFolder);
    std::filesystem::copy_file(kHeater, protectedFolder + "/heater.vxw");
    const std::string work = folder + "/work";
    std::filesystem::create_directory(work);
    // Both runs below share this command line, so the answer to the message box is the one thing
    // that differs between them.
    const std::string extract = "extract " + protectedFolder + "/heater.vxw --registry " + registry +
                                " --from-tubewise --working-folder " + work;

    // A refused copy ends with status 1 but still prints the JSON document, in which the failed
    // call and the answered box can be read.
    EXPECT_EQ(Run(extract + " --answer cancel"), 1);
    Json refused = Json::parse(output);
    EXPECT_EQ(refused["results"]["InitQueryVireo"], "0x80004005");
    EXPECT_EQ(refused["messages"][0]["answer"], "cancel");

    // Without --answer the same ok/cancel box lets the copy go ahead.
    EXPECT_EQ(Run(extract), 0);
    Json copied = Json::parse(output);
    // The stage outlives this test, so the subfolder is removed as soon as both runs are done. The
    // checks below need just the parsed output and the copy in the work folder.
    std::filesystem::remove_all(protectedFolder);
    std::error_code notEmpty;
    // Removes mm if nothing else is in it. A folder that still has content sets the error code,
    // which is ignored, where the overload without it would throw.
    std::filesystem::remove(kStage + "/mm", notEmpty);
    EXPECT_EQ(copied["case"], work + "/heater.vxw");
    EXPECT_EQ(copied["messages"][0]["buttons"], "okcancel");
    EXPECT_TRUE(std::filesystem::exists(work + "/heater.vxw"));
    EXPECT_EQ(copied["blocks"][0]["name"], "B1");
}

TEST_F(EndToEndTest, HelpAndVersionGoToStdoutAndMistakesAreNamedOnStderr)
{
    // An empty expectation matches any text, since every string starts with and contains the empty
    // string. A row leaves a field empty where it makes no claim about that stream.
    struct Case {
        const char* arguments;
        int status;
        const char* output;  // the start of stdout
        const char* errors;  // found in stderr
    };
    // Mistakes in the command line end with status 2, while the extractions that fail on their
    // case or output file in the tests below end with 1.
    const Case cases[] = {
        {"--help", 0, "usage: qvarnex COMMAND", ""},
        {"-h", 0, "usage: qvarnex COMMAND", ""},
        {"help", 0, "usage: qvarnex COMMAND", ""},
        {"help curve", 0, "usage: qvarnex curve CASE [flags]", ""},
        {"extract -h", 0, "usage: qvarnex extract CASE [flags]", ""},
        {"session --help", 0, "usage: qvarnex session [flags]", ""},
        {"--version", 0, "qvarnex 38.0\n", ""},
        {"completion bash", 0, "# bash completion of qvarnex", ""},
        {"frobnicate", 2, "", "qvarnex: unknown command frobnicate"},
        {"help curv", 2, "", "unknown command curv; did you mean curve?"},
        {"", 2, "", "usage: qvarnex COMMAND"},
        {"extract examples/plant.vxw --blocks", 2, "", "qvarnex extract: --blocks needs a value (IDS)"},
        {"extract examples/plant.vxw --answer yes", 2, "", "qvarnex extract: --answer takes ok or cancel, not yes"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.arguments), c.status) << c.arguments;
        EXPECT_TRUE(output.starts_with(c.output)) << c.arguments << ": " << output;
        EXPECT_NE(errors.find(c.errors), std::string::npos) << c.arguments << ": " << errors;
    }
}

TEST_F(EndToEndTest, ExtractTellsWhatWentWrongOnStderrOneLineEach)
{
    // The text value opened on the fifth line is never closed, hence the ":5:" in the message
    // expected below.
    WriteText(folder + "/bad.vxw", "% qvcase 1\nData\nData\\Streams\nData\\Streams\\S1 @type=MATERIAL\nA = \"abc\n");
    WriteText(folder + "/empty.vxw", "");
    WriteText(folder + "/headless.vxw", "Data\n");
    struct Case {
        std::string arguments;
        std::string line;  // one line of stderr
    };
    // The files are given by bare name and reported with their full path. The row with E2,E1 has
    // to stay last, because the check after the loop reads the output of the final run.
    const Case cases[] = {
        {"bad.vxw", "qvarnex extract: simulator: " + folder + "/bad.vxw:5: text without closing quote\n"},
        {"empty.vxw", "qvarnex extract: simulator: " + folder + "/empty.vxw:1: the document must begin with"},
        {"headless.vxw", "qvarnex extract: simulator: " + folder + "/headless.vxw:1: the document must begin with"},
        {"nosuch.vxw", "qvarnex extract: message box: The specified file " + folder + "/nosuch.vxw does not exist\n"},
        {kPlant + " --blocks E2,E1", "qvarnex extract: no block E2 in the case; did you mean E1?\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run("extract " + c.arguments + " --compact"), 1) << c.arguments;
        EXPECT_NE(errors.find(c.line), std::string::npos) << c.arguments << ": " << errors;
        // With --compact the document takes a single line, so one line break in total means
        // nothing else was printed to standard output.
        EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << "one line of JSON: " << output;
        // With exceptions turned off, text that is not JSON parses to a discarded value, which is
        // not an object. Bad output then fails this check instead of throwing out of the loop.
        EXPECT_TRUE(Json::parse(output, nullptr, false).is_object()) << output;
    }
    EXPECT_EQ(Json::parse(output)["exchangers"][0]["name"], "E1") << "the block the case has is still extracted";
}

TEST_F(EndToEndTest, ExtractWarningsGoToStderrAndNotAvailableIsNullInTheFlowsheet)
{
    const std::string calls = folder + "/calls.jsonl";
    ASSERT_EQ(Run("extract " + kHeater + " --calls " + calls), 0) << errors;
    const Json flowsheet = Json::parse(output);
    // Without at least one log line the loop below would pass without checking anything.
    ASSERT_FALSE(flowsheet["log"].empty());
    for (const Json& line : flowsheet["log"])
        EXPECT_NE(errors.find("qvarnex extract: log: " + line.get<std::string>() + "\n"), std::string::npos) << line;
    EXPECT_EQ(output.find("1e+35"), std::string::npos) << "not available is null in the flowsheet";
    EXPECT_NE(ReadText(calls).find("1e+35"), std::string::npos) << "the calls keep what the server sent";
}

TEST_F(EndToEndTest, ACallsFileThatCannotBeWrittenFailsBeforeTheCaseIsOpened)
{
    EXPECT_EQ(Run("extract " + kPlant + " --calls nowhere/calls.jsonl"), 1);
    // The whole of standard error is compared, so this must be the one message written.
    EXPECT_EQ(errors, "qvarnex extract: cannot write nowhere/calls.jsonl: No such file or directory\n");
    // Unlike the failed extractions above, which still print a JSON object, this failure prints
    // nothing to standard output.
    EXPECT_EQ(output, "");
}
