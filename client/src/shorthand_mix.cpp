// qvarnex mix CASE --streams S1,S2,... (--by-id | --temperatures T,...
//     --pressures P,... --flows F,... [--vfracs V,...])
// The adiabatic mixture of streams of the case (MixStreams): either as the
// case holds them (--by-id) or each at the temperature, pressure and mass
// flow given; prints the mixture's state and composition.
#include <iostream>

#include "case_components.h"
#include "shorthand_commands.h"
#include "shorthand_flags.h"
#include "shorthand_run.h"
#include "shorthand_table.h"

namespace qvclient {
namespace {

const std::vector<FlagSpec> kMixFlags = {
    {"streams", "S1,S2,...", "the streams to mix"},
    {"by-id", nullptr, "mixes the streams as the case holds them"},
    {"temperatures", "K,...", "each stream's temperature (K), without --by-id"},
    {"pressures", "PA,...", "each stream's pressure (Pa), without --by-id"},
    {"flows", "KG/S,...", "each stream's mass flow (kg/s), without --by-id"},
    {"vfracs", "V,...", "each stream's vapour fraction (default 0 each; read but not used by the mixing)"}};

// The per-stream value lists of flow mode, by flag and argument.
constexpr std::pair<const char*, const char*> kStreamValues[] = {{"temperatures", "saStreamTemp"},
                                                                 {"pressures", "saStreamPres"},
                                                                 {"vfracs", "saStreamVfrac"},
                                                                 {"flows", "saStreamFlow"}};

Json MixArgs(FlagReader& flags)
{
    const std::vector<std::string> streams = flags.Texts("streams");
    if (streams.empty()) flags.Fail("give --streams");
    const bool byId = flags.Has("by-id");
    Json args{{"nStreams", static_cast<LONG>(streams.size())}, {"saStreamID", streams}, {"byID", byId ? 1 : 0}};
    for (const auto& [flag, name] : kStreamValues) {
        std::vector<double> values = flags.Numbers(flag);
        if (byId && !values.empty()) flags.Fail(std::string("--") + flag + " is not used with --by-id");
        // The vapour fractions are read but not used by the mixing; zeros when left out.
        if (!byId && values.empty() && std::string(flag) == "vfracs") values.assign(streams.size(), 0.0);
        if (!byId && values.size() != streams.size())
            flags.Fail(std::string("--") + flag + " needs one value per stream");
        args[name] = values;
    }
    return args;
}

int RunMix(const CommandLine& line)
{
    FlagReader flags(line);
    const Json callArgs = MixArgs(flags);
    if (!flags.ok()) return UsageError("mix", flags.error());

    return RunCalculation("mix", line, "MixStreams", callArgs, [](const Json& out, ShorthandRun& run) {
        PrintResults(std::cout, out,
                     {{"temperature (K)", "dbTmix"},
                      {"pressure (Pa)", "dbPmix"},
                      {"vapour fraction", "dbVfracmix"},
                      {"flow (kg/s)", "dbFlowratemix"},
                      {"enthalpy (J/kg)", "dbHmix"}});
        PrintFractions(std::cout, ResultArray(out["saMolefracmix"]), CaseComponents(run.casePath()));
    });
}

}  // namespace

CommandSpec MixCommand()
{
    return ShorthandCommand("mix", "the adiabatic mixture of streams",
                            "The adiabatic mixture of streams of the case (MixStreams), either as the case holds them "
                            "(--by-id) or each at the temperature, pressure and mass flow given; prints the mixture's "
                            "state and its mole fractions.",
                            kMixFlags,
                            {"qvarnex mix examples/plant.vxw --streams FEED,S2 --by-id",
                             "qvarnex mix examples/plant.vxw --streams FEED,S2 --temperatures 300,350 "
                             "--pressures 101325,101325 --flows 1,0.5"},
                            RunMix);
}

}  // namespace qvclient
