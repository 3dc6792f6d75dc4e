// The frame in which `qvarnex extract` and the calculation shorthands run a
// case: requests through the client's session that carry the --answer queue,
// the case opened the way the flags say (--attach, --from-tubewise,
// --working-folder, --target-program, --registry), and the case ended and the
// object released at the close. Each command reports the responses its own way.
#pragma once

#include <string>
#include <vector>

#include "command_line.h"
#include "session.h"

namespace qvclient {

// The flags of every command that opens a case: --registry, --answer,
// --working-folder, --attach, --from-tubewise, --target-program.
std::vector<FlagSpec> CaseFlags();

// What CASE means to every command that opens one.
inline constexpr const char* kCaseHelp =
    "the case file (.vxw, .vxwz, .bkp, .vxrbkp, .vxprop), relative to the current folder or absolute";

// The result code of a response; E_FAIL when it has none.
HRESULT ResultOf(const Json& response);
// The open results after which the case can still be read (S_OK, -105, -106).
bool CaseReadable(HRESULT opened);

class CaseRun {
public:
    // Makes the registry file of --registry the one in use; the object is
    // created at the first request.
    explicit CaseRun(const CommandLine& line);
    virtual ~CaseRun() = default;
    CaseRun(const CaseRun&) = delete;
    CaseRun& operator=(const CaseRun&) = delete;

    // One request carrying the answers not used yet; the ones its message
    // boxes used are dropped, so the answers are used in turn over the whole
    // run. The response is reported, then returned.
    Json Request(const std::string& call, Json args, Json folders = Json::array());
    // Opens `casePath`, with the simulator started first under --attach; the
    // open's result.
    HRESULT OpenCase(const std::string& casePath);
    // Ends the case and releases the object.
    void CloseCase();

    Session& session() { return session_; }
    const CommandLine& line() const { return line_; }

protected:
    virtual void Report(const std::string& call, const Json& response) = 0;

private:
    const CommandLine& line_;
    Session session_;
    std::vector<std::string> answers_;
};

}  // namespace qvclient
