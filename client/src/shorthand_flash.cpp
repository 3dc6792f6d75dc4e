// qvarnex flash CASE (--stream ID | --fractions X,...) [--code N]
//     [--temperature T] [--pressure P] [--vfrac V] [--enthalpy H] [--q Q]
// One flash of a stream of the case (FlashStream) or of a fluid given by mole
// fractions (FlashWithMoleFrac); prints the four state variables after it.
#include <iostream>

#include "shorthand_commands.h"
#include "shorthand_fluid.h"
#include "shorthand_run.h"
#include "shorthand_table.h"

namespace qvclient {
namespace {

const std::vector<FlagSpec> kFlashFlags = {{"stream", true},      {"fractions", true}, {"code", true},
                                           {"temperature", true}, {"pressure", true},  {"vfrac", true},
                                           {"enthalpy", true},    {"q", true}};

// The state variables each flash code is given (the others it returns or
// leaves alone); a code outside 1..5 is left for the server to refuse.
struct CodeInputs {
    LONG code;
    const char* first;
    const char* second;
};
constexpr CodeInputs kCodeInputs[] = {{1, "pressure", "q"},
                                      {2, "temperature", "pressure"},
                                      {3, "pressure", "vfrac"},
                                      {4, "temperature", "q"},
                                      {5, "temperature", "vfrac"}};

// The flag of each state variable and the argument it fills.
constexpr std::pair<const char*, const char*> kStateFlags[] = {
    {"temperature", "dbTemp"}, {"pressure", "dbPres"}, {"vfrac", "dbVfrac"}, {"enthalpy", "dbHCalc"}};

void RequireInputs(FlagReader& flags, LONG code)
{
    for (const CodeInputs& inputs : kCodeInputs)
        if (inputs.code == code)
            for (const char* flag : {inputs.first, inputs.second})
                if (std::string(flag) != "q" && !flags.Has(flag))
                    flags.Fail("flash code " + std::to_string(code) + " needs --" + flag);
}

}  // namespace

int RunFlash(const std::vector<std::string>& args)
{
    CommandLine line;
    if (!ParseShorthand("flash", args, kFlashFlags, line)) return 2;
    FlagReader flags(line);
    const bool byStream = flags.OneOf({"stream", "fractions"}) == "stream";
    const LONG code = flags.Integer("code", 2);
    RequireInputs(flags, code);
    Json callArgs =
        byStream ? Json{{"bStreamId", flags.Text("stream")}} : Json{{"samoleFrac", flags.Numbers("fractions")}};
    for (const auto& [flag, name] : kStateFlags) callArgs[name] = flags.Number(flag, 0.0);
    callArgs["dbQAdd"] = flags.Number("q", 0.0);
    callArgs["nFlashCode"] = code;
    if (!flags.ok()) return UsageError("flash", flags.error());

    return RunCalculation("flash", line, byStream ? "FlashStream" : "FlashWithMoleFrac", callArgs, [](const Json& out) {
        PrintResults(std::cout, out,
                     {{"temperature (K)", "dbTemp"},
                      {"pressure (Pa)", "dbPres"},
                      {"vapour fraction", "dbVfrac"},
                      {"enthalpy (J/kg)", "dbHCalc"}});
    });
}

}  // namespace qvclient
