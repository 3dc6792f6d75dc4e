// qvarnex options CASE [--block ID [--modifier HOT|COLD|STREAM] | --stream ID
//     | --list PROP|FREE|CHEM|HENR [--separator TEXT]]
// Property options: without a flag the four option lists defined in the case
// (GetPropertyOptionList); with --block the options of a block or exchanger
// side (GetPropertyOptions), with --stream those of a stream
// (GetStreamPropertyOptions), with --list one list.
#include <iostream>

#include "shorthand_commands.h"
#include "shorthand_run.h"
#include "shorthand_table.h"

namespace qvclient {
namespace {

const std::vector<FlagSpec> kOptionsFlags = {
    {"block", "ID", "the options of a block or of one side of an exchanger (GetPropertyOptions)"},
    {"modifier", "SIDE", "with --block: HOT or COLD for a side of an exchanger, STREAM for a stream of the block"},
    {"stream", "ID", "the options of a stream (GetStreamPropertyOptions)"},
    {"list", "NAME",
     "one list: PROP (option sets), FREE (free-water option sets), CHEM (chemistry ids), HENR (Henry component "
     "sets)"},
    {"separator", "TEXT", "what separates the entries of a list (default ,)"}};

// The four lists a case defines (option sets, free-water option sets,
// chemistry ids, Henry component sets) by the prefix that selects them.
constexpr const char* kOptionLists[] = {"PROP", "FREE", "CHEM", "HENR"};

// The option record as the two option methods return it.
const std::vector<std::pair<std::string, std::string>> kRecord = {
    {"option set", "bOpsetName"},    {"Henry components", "bHernyID"}, {"chemistry", "bChemistryID"},
    {"free water", "bFreeWaterID"},  {"true components", "iTrueComp"}, {"solubility option", "iSoluOption"},
    {"valid phases", "bValidPhases"}};

// The lists as a table; a list the case does not define (or that the server
// refuses) is shown as "-" when `required` is false.
void ShowLists(ShorthandRun& run, const std::vector<std::string>& names, const std::string& separator, bool required)
{
    TextTable table({"list", "entries"});
    for (const std::string& name : names) {
        const Json response =
            run.Call("GetPropertyOptionList", {{"bListName", name}, {"bParseCode", separator}}, required);
        std::string entries = ShorthandRun::Succeeded(response) ? ShortValue(response["out"]["bList"]) : "-";
        // The server ends every entry with the separator, the last one too.
        if (entries != "-" && !separator.empty() && entries.ends_with(separator))
            entries.resize(entries.size() - separator.size());
        table.Row({name, entries});
    }
    if (run.Tables()) table.Print(std::cout);
}

int RunOptions(const CommandLine& line)
{
    int given = 0;
    for (const char* flag : {"block", "stream", "list"}) given += line.Has(flag) ? 1 : 0;
    if (given > 1) return UsageError("options", "give at most one of --block, --stream, --list");
    if (line.Has("modifier") && !line.Has("block")) return UsageError("options", "--modifier goes with --block");

    ShorthandRun run("options", line);
    if (run.Open()) {
        Json response;
        if (line.Has("block"))
            response =
                run.Call("GetPropertyOptions", {{"bName", line.Value("block")}, {"bModifier", line.Value("modifier")}});
        else if (line.Has("stream")) response = run.Call("GetStreamPropertyOptions", {{"bName", line.Value("stream")}});
        if (!response.is_null() && ShorthandRun::Succeeded(response) && run.Tables())
            PrintResults(std::cout, response["out"], kRecord);
        const std::string separator = line.Value("separator", ",");
        if (line.Has("list")) ShowLists(run, {line.Value("list")}, separator, true);
        if (given == 0) {
            ShowLists(run, {std::begin(kOptionLists), std::end(kOptionLists)}, separator, false);
        }
    }
    return run.Finish();
}

}  // namespace

CommandSpec OptionsCommand()
{
    return ShorthandCommand("options", "property options of the case, a block or a stream",
                            "Without a flag the four option lists of the case (GetPropertyOptionList); with --block "
                            "the property options of a block or exchanger side (GetPropertyOptions), with --stream "
                            "those of a stream (GetStreamPropertyOptions), with --list one list.",
                            kOptionsFlags,
                            {"qvarnex options examples/curves/curves.vxw",
                             "qvarnex options examples/curves/curves.vxw --stream FEED",
                             "qvarnex options examples/curves/curves.vxw --block E1 --modifier HOT"},
                            RunOptions);
}

}  // namespace qvclient
