/*
 * Builds a new list on each call by asking one factory per command for its specification; the
 * order inside the braces is the order returned.
 */
#include "program_commands.h"

#include "commands.h"
#include "pinch_commands.h"
#include "shorthand_commands.h"

namespace qvclient {

std::vector<CommandSpec> ProgramCommands()
{
    return {SessionCommand(), ExtractCommand(), RegisterCommand(), UnregisterCommand(), CurveCommand(),
            FlashCommand(),   MixCommand(),     CriticalCommand(), MolefracCommand(),   OptionsCommand(),
            HcurveCommand(),  PsfCommand(),     PinchCommand()};
}

}  // namespace qvclient
