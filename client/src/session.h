// A client session: one request (a JSON object) in, one response out. Method
// requests are late-bound calls of IQueryVireo on a QueryVireo object created
// through class activation at the first request that needs one; requests
// whose "call" begins with "$" are the program's own ($simulator.start,
// $release, $state). Every response carries the data-extraction calls, the
// message boxes, the new error-log lines and the simulator calls of that request.
#pragma once

#include <string>

#include "dialog_script.h"
#include "error_log_tail.h"
#include "json_text.h"
#include "qv/platform/com_ptr.h"
#include "recording_sink.h"
#include "simulators.h"

namespace qvclient {

class Session {
public:
    explicit Session(std::string targetProgram = {});
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The response to one request line; a malformed line gets {"error": ...}.
    Json HandleLine(const std::string& line);
    Json Handle(const Json& request);

    RecordingSink& sink() { return sink_; }

private:
    Json CallMethod(const std::string& name, const Json& args);
    Json StartSimulator(const Json& args);
    Json Release();
    Json SetFaults(const Json& args);
    // Adds the request's side channels to a response with a result code.
    Json Respond(const std::string& call, HRESULT hr, Json out);
    HRESULT EnsureServer(std::string& error);

    RecordingSink sink_;
    DialogScript dialogs_;
    ErrorLogTail log_;
    SimulatorSet simulators_;
    qv::ComPtr<IDispatch> server_;
};

}  // namespace qvclient
