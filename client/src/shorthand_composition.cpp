// qvarnex critical CASE (--stream ID | --block ID [stage flags] | --flows F,...) --property NAME
//     StreamCriticalProp, StagedUnitCriticalProp or CriticalPropWithMoleFlow:
//     a pseudo-critical property or the average molecular weight of the fluid.
// qvarnex molefrac CASE (--stream ID | --block ID [stage flags])
//     GetStreamMolefrac or GetStagedUnitStreamMolefrac: the fluid's mole
//     fractions; for a stream also the vapour fraction the case reports
//     (GetMoleVfrac).
#include <iostream>

#include "case_components.h"
#include "shorthand_commands.h"
#include "shorthand_fluid.h"
#include "shorthand_run.h"
#include "shorthand_table.h"

namespace qvclient {
namespace {

const std::vector<FlagSpec> kCriticalFlags = WithStageFlags(
    {{"stream", "ID", "a material stream of the case"},
     {"flows", "F,...", "a fluid by its component mole flows (kmol/s), one per component in the case's order"},
     {"property", "NAME",
      "the mixture property: PRES (pseudo-critical pressure, Pa), TEMP (pseudo-critical temperature, K), VOL "
      "(pseudo-critical volume), AVEMW (average molecular weight); matched case-sensitively"}});
// There is no --flows here, since RunMolefrac has a method for a stream and one for a stage stream
// only.
const std::vector<FlagSpec> kMolefracFlags = WithStageFlags({{"stream", "ID", "a material stream of the case"}});

// Picks the method and its arguments by the fluid flag, adds the property name, and leaves the
// call to RunCalculation. Problems with the flags are collected on the way and reported together
// with the usage, before any call is made.
int RunCritical(const CommandLine& line)
{
    FlagReader flags(line);
    // Empty when none or several of the three are given. The code then goes on with the mole-flow
    // defaults, but the recorded problem makes the ok() check below return first.
    const std::string chosen = flags.OneOf({"stream", "block", "flows"});
    if (!flags.Has("property")) flags.Fail("give --property NAME");
    std::string method = "CriticalPropWithMoleFlow";
    // The mole-flow call is the default; the other two branches replace callArgs as a whole, so
    // saMoleFlow is not sent along with a stream or a block.
    Json callArgs{{"saMoleFlow", flags.Numbers("flows")}};
    if (chosen == "stream") {
        method = "StreamCriticalProp";
        callArgs = {{"bStreamId", flags.Text("stream")}};
    } else if (chosen == "block") {
        method = "StagedUnitCriticalProp";
        callArgs = StageStreamArgs(flags);
    }
    // Set after the branches because they assign a new object to callArgs and would drop a
    // property name set earlier.
    callArgs["bPropName"] = flags.Text("property");
    if (!flags.ok()) return UsageError("critical", flags.error());

    // The name also labels the result: with --property TEMP, the PropValue returned is printed as
    // TEMP.
    const std::string property = flags.Text("property");
    return RunCalculation("critical", line, method, callArgs, [&](const Json& out, ShorthandRun&) {
        PrintResults(std::cout, out, {{property, "PropValue"}});
    });
}

// Drives ShorthandRun itself instead of using RunCalculation, because a stream takes two calls
// whose results are printed together.
int RunMolefrac(const CommandLine& line)
{
    FlagReader flags(line);
    // Also false when OneOf recorded a problem; the stage arguments are then built for nothing and
    // the usage error below ends the run.
    const bool byStream = flags.OneOf({"stream", "block"}) == "stream";
    Json callArgs = byStream ? Json{{"bStreamId", flags.Text("stream")}} : StageStreamArgs(flags);
    if (!byStream) {
        // The staged-unit method names its phase argument differently.
        callArgs["bVapOrLiq"] = callArgs["VapOrLiq"];
        // Erased after its value is copied, so the call carries the phase under one name.
        callArgs.erase("VapOrLiq");
    }
    if (!flags.ok()) return UsageError("molefrac", flags.error());

    ShorthandRun run("molefrac", line);
    if (run.Open()) {
        const Json response = run.Call(byStream ? "GetStreamMolefrac" : "GetStagedUnitStreamMolefrac", callArgs);
        // An extra for streams: if this call fails, the fractions are still printed, without the
        // vapour fraction line. A stage stream gets a null value here, which the byStream test
        // below keeps from being read.
        const Json vapour = byStream ? run.Call("GetMoleVfrac", {{"bStreamId", flags.Text("stream")}}, false) : Json();
        if (ShorthandRun::Succeeded(response) && run.Tables()) {
            if (byStream && ShorthandRun::Succeeded(vapour))
                std::cout << "vapour fraction (case): " << ShortValue(vapour["out"]["Value"]) << "\n";
            PrintFractions(std::cout, ResultArray(response["out"]["samoleFrac"]), CaseComponents(run.casePath()));
        }
    }
    // Reached as well when the case did not open or a call failed, so the exit status comes from
    // one place.
    return run.Finish();
}

}  // namespace

CommandSpec CriticalCommand()
{
    return ShorthandCommand("critical", "a pseudo-critical property or the molecular weight of a fluid",
                            "A pseudo-critical property or the average molecular weight of a stream, a stage stream "
                            "or given mole flows (StreamCriticalProp, StagedUnitCriticalProp or "
                            "CriticalPropWithMoleFlow).",
                            kCriticalFlags,
                            {"qvarnex critical examples/curves/curves.vxw --stream FEED --property TEMP"}, RunCritical);
}

CommandSpec MolefracCommand()
{
    return ShorthandCommand("molefrac", "the mole fractions of a stream or a stage stream",
                            "The mole fractions of a stream (GetStreamMolefrac, with the vapour fraction the case "
                            "reports from GetMoleVfrac) or of a stage stream (GetStagedUnitStreamMolefrac), one row "
                            "per component.",
                            kMolefracFlags, {"qvarnex molefrac examples/curves/curves.vxw --stream FEED"}, RunMolefrac);
}

}  // namespace qvclient
