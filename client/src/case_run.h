// The frame in which `qvarnex extract` and the calculation shorthands run a
// case: a temporary folder of the run's own (run_folder.h), requests through
// the client's session that carry the --answer queue, the case opened the way
// the flags say (--attach, --from-tubewise, --working-folder, --target-program,
// --registry), and the case ended and the object released at the close. What
// the responses report (message boxes, error-log lines, refused requests,
// failed calls, the simulator's own errors) goes to stderr, one line each
// beginning "qvarnex COMMAND: ".
#pragma once

#include <string>
#include <vector>

#include "command_line.h"
#include "run_folder.h"
#include "session.h"

namespace qvclient {

// The flags of every command that opens a case: --registry, --answer,
// --working-folder, --attach, --from-tubewise, --target-program, --log-folder.
std::vector<FlagSpec> CaseFlags();

// The --log-folder flag (also taken by `qvarnex session`).
extern const FlagSpec kLogFolderFlag;

// What CASE means to every command that opens one.
inline constexpr const char* kCaseHelp =
    "the case file (.vxw, .vxwz, .bkp, .vxrbkp, .vxprop), relative to the current folder or absolute";

// The result code of a response; E_FAIL when it has none.
HRESULT ResultOf(const Json& response);
// The open results after which the case can still be read (S_OK, -105, -106).
bool CaseReadable(HRESULT opened);
// One line of text: line ends inside `text` become blanks.
std::string OneLine(std::string text);

class CaseRun {
public:
    // Sets up the run's temporary folder and makes the registry file of
    // --registry the one in use; the object is created at the first request.
    CaseRun(std::string command, const CommandLine& line);
    virtual ~CaseRun() = default;
    CaseRun(const CaseRun&) = delete;
    CaseRun& operator=(const CaseRun&) = delete;

    // One request carrying the answers not used yet; the ones its message
    // boxes used are dropped, so the answers are used in turn over the whole
    // run. What it reports goes to stderr; then it is kept (Keep) and returned.
    Json Request(const std::string& call, Json args, Json folders = Json::array());
    // A request whose response is neither shown nor kept.
    Json Quietly(const std::string& call, Json args);
    // Opens `casePath`, made absolute, with the simulator started first under
    // --attach; the open's result. A command whose calculations write beside
    // the case (`writesBesideCase`) needs a case folder it may write into: when
    // it may not, the case is copied into --working-folder the way the
    // exchanger design client has it done, or the open fails at once with the
    // folder and the system's reason.
    HRESULT OpenCase(const std::string& casePath, bool writesBesideCase = false);
    // Ends the case and releases the object; nothing when no open was tried.
    void CloseCase();
    // The flowsheet of a full extraction of the case by a fresh object, made
    // quietly after the close: the names a user may give.
    Json WholeFlowsheet();
    // Writes "qvarnex COMMAND: TEXT" on stderr.
    void Tell(const std::string& text) const;

    Session& session() { return session_; }
    const CommandLine& line() const { return line_; }
    const std::string& command() const { return command_; }
    // The case as it was handed to the server.
    const std::string& casePath() const { return casePath_; }

protected:
    // Keeps what a command wants of a response; nothing by default.
    virtual void Keep(const std::string& call, const Json& response);
    // Whether a call that did not return S_OK is told on stderr; a command
    // that reports such failures its own way answers false for that call.
    virtual bool ReportsFailureOf(const std::string&) const { return true; }

private:
    void Report(const std::string& call, const Json& response) const;

    std::string command_;
    const CommandLine& line_;
    RunFolder folder_;  // before the session, which reads the error log there
    Session session_;
    std::vector<std::string> answers_;
    std::string casePath_;
    bool openTried_ = false;
};

}  // namespace qvclient
