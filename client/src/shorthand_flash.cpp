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

const std::vector<FlagSpec> kFlashFlags = {
    {"stream", "ID", "a material stream of the case (FlashStream)"},
    {"fractions", "X,...", "a fluid by its component mole fractions, in the case's order (FlashWithMoleFrac)"},
    {"code", "N",
     "the flash (default 2): 1 pressure and heat added give temperature and vapour fraction; 2 temperature and "
     "pressure give vapour fraction and enthalpy; 3 pressure and vapour fraction give temperature and "
     "enthalpy; 4 temperature and heat added give vapour fraction and pressure; 5 temperature and vapour "
     "fraction give pressure and enthalpy"},
    {"temperature", "K", "the temperature (K); required by codes 2, 4 and 5"},
    {"pressure", "PA", "the pressure (Pa); required by codes 1, 2 and 3"},
    {"vfrac", "V", "the vapour fraction (0 to 1); required by codes 3 and 5"},
    {"enthalpy", "J/KG", "the enthalpy before the heat is added (J/kg), for codes 1 and 4 (default 0)"},
    {"q", "J/KG", "the heat added (J/kg), for codes 1 and 4 (default 0)"}};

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

int RunFlash(const CommandLine& line)
{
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

    return RunCalculation("flash", line, byStream ? "FlashStream" : "FlashWithMoleFrac", callArgs,
                          [](const Json& out, ShorthandRun&) {
                              PrintResults(std::cout, out,
                                           {{"temperature (K)", "dbTemp"},
                                            {"pressure (Pa)", "dbPres"},
                                            {"vapour fraction", "dbVfrac"},
                                            {"enthalpy (J/kg)", "dbHCalc"}});
                          });
}

}  // namespace

CommandSpec FlashCommand()
{
    return ShorthandCommand(
        "flash", "one flash of a stream or of given mole fractions",
        "One flash of a stream of the case (FlashStream) or of a fluid given by mole fractions "
        "(FlashWithMoleFrac); prints temperature, pressure, vapour fraction and enthalpy after it. "
        "State variables left out are passed as 0.",
        kFlashFlags,
        {"qvarnex flash examples/curves/curves.vxw --stream FEED --temperature 360 --pressure 101325",
         "qvarnex flash examples/curves/curves.vxw --stream FEED --code 3 --pressure 101325 --vfrac 1"},
        RunFlash);
}

}  // namespace qvclient
