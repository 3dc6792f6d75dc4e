// The common frame of the calculation shorthands (`qvarnex curve`, `flash`,
// `mix`, ...): the flags every one of them takes, the case opened the way
// `qvarnex extract` opens it, the calculation requests made through the
// client's session, and the case ended and released at the close.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "case_run.h"
#include "command_line.h"

namespace qvclient {

// The table of a shorthand: CASE, the command's own flags, then the flags of
// every shorthand (those of every case command and --json).
CommandSpec ShorthandCommand(std::string name, std::string summary, std::string about, std::vector<FlagSpec> own,
                             std::vector<std::string> examples, std::function<int(const CommandLine&)> run);

class ShorthandRun : public CaseRun {
public:
    ShorthandRun(std::string command, const CommandLine& line);

    // Opens the case; true when it can be read (the open returned S_OK, -105
    // or -106). The case's folder must be writable, or --working-folder given.
    bool Open();
    // One calculation request; its response. A response that is not S_OK
    // makes the run fail unless the call only adds to the report (`required`
    // false).
    Json Call(const std::string& method, Json args, bool required = true);
    // Ends the case and releases the object; after a failed calculation tells
    // which stream or block named on the command line the case lacks; with
    // --json writes every calculation response, one line each. The exit status: 0 when the case
    // opened and every calculation returned S_OK, 1 otherwise.
    int Finish();

    // True when the caller should print its table (no --json).
    bool Tables() const { return !json_; }
    static bool Succeeded(const Json& response);

private:
    void TellUnknownNames();

    bool json_;
    bool opened_ = false;
    std::vector<Json> responses_;
    bool failed_ = false;
};

// Opens the case, makes one calculation request and, when it returned S_OK
// and tables are wanted, hands its results ("out") and the run to `print`;
// the exit status.
int RunCalculation(const std::string& command, const CommandLine& line, const std::string& method, const Json& args,
                   const std::function<void(const Json& out, ShorthandRun& run)>& print);

// Reports a bad command line on stderr; the exit status 2.
int UsageError(const std::string& command, const std::string& message);

}  // namespace qvclient
