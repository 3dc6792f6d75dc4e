/*
 * Answers JSON requests, one object in and one out. HandleLine checks and parses a line; Handle
 * validates the request, loads the dialog answers and dispatches by name, with $ names going to
 * the program's own requests and the rest to CallMethod. The server object is made by the first
 * method call that needs it and kept between requests until $release. Respond builds the full
 * reply, gathering what the sink, dialogs, log and simulators collected, while Error builds the
 * short one.
 */
#include "session.h"

#include "method_call.h"
#include "qv/platform/registry.h"
#include "qv/platform/system.h"
#include "qvarnex/query_vireo.h"
#include "variant_json.h"

namespace qvclient {
namespace {

constexpr std::size_t kMaxRequestDepth = 64;

Json Error(const Json& call, const std::string& message)
{
    Json response = Json::object();
    // Callers pass nullptr when the request's name is not known; that becomes a JSON null, and the
    // reply then has no "call".
    if (call.is_string()) response["call"] = call;
    response["error"] = message;
    return response;
}

std::string TextArg(const Json& args, const char* name)
{
    // A value of another type counts as missing, so {"path": 5} gives an empty text.
    auto it = args.find(name);
    return it != args.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Where the classes were looked up: the registry file on POSIX (the system's
// registry on Windows needs no naming).
std::string RegistryInUse()
{
#ifdef _WIN32
    return {};
#else
    return " with the registry " + qv::sys::RegistryFilePath();
#endif
}

}  // namespace

Session::Session(std::string targetProgram) : sink_(std::move(targetProgram)) { log_.Mark(); }

Session::~Session() = default;

Json Session::HandleLine(const std::string& line)
{
    // Copying or writing a value is recursive: a request nested thousands of
    // levels deep would overflow the stack. No request needs more than a few.
    if (NestingDepth(line, kMaxRequestDepth) > kMaxRequestDepth)
        return Error(nullptr, "malformed request: nested deeper than " + std::to_string(kMaxRequestDepth) + " levels");
    // With false as the third argument, parse reports bad input as a discarded value instead of
    // throwing, which matters because this line stands outside Handle's try block.
    Json request = Json::parse(line, nullptr, false);
    if (request.is_discarded()) return Error(nullptr, "malformed request: not a JSON object");
    return Handle(request);
}

Json Session::Handle(const Json& request)
{
    try {
        if (!request.is_object()) return Error(nullptr, "malformed request: not a JSON object");
        // A missing key gives null, which fails the string test, so absent and mistyped names get
        // the same reply.
        const Json call = request.value("call", Json());
        if (!call.is_string()) return Error(nullptr, "malformed request: \"call\" must name a method");
        const Json args = request.value("args", Json::object());
        if (!args.is_object()) return Error(call, "malformed request: \"args\" must be an object");
        std::string problem;
        // Loaded before the dispatch so that the answers are in place when the method runs; absent
        // keys arrive as null.
        if (!dialogs_.Load(request.value("answers", Json()), request.value("folders", Json()), problem))
            return Error(call, "malformed request: " + problem);
        log_.Mark();
        const std::string name = call.get<std::string>();
        if (name == "$simulator.start") return StartSimulator(args);
        if (name == "$release") return Release();
        if (name == "$state") return Respond(name, S_OK, simulators_.State());
        if (name == "$fault") return SetFaults(args);
        // Stops unknown $ names here, so they are not looked up as server methods.
        if (name.starts_with("$")) return Error(call, "unknown program request " + name);
        return CallMethod(name, args);
    } catch (const std::exception& e) {
        return Error(nullptr, std::string("request failed: ") + e.what());
    }
}

HRESULT Session::EnsureServer(std::string& error)
{
    if (server_) return S_OK;
    CLSID clsid{};
    HRESULT hr = CLSIDFromProgID(qv::sys::Widen(qvarnex::kProgId).c_str(), &clsid);
    if (SUCCEEDED(hr))
        hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, server_.ReceiveVoid());
    if (FAILED(hr)) {
        server_.Reset();
        error = std::string(qvarnex::kProgId) + " could not be created (" + HresultHex(hr) + ")" + RegistryInUse() +
                "; is it registered (qvarnex register)?";
        return hr;
    }
    // A new object truncates the error log with its first message.
    log_.ExpectTruncation();
    return S_OK;
}

Json Session::CallMethod(const std::string& name, const Json& args)
{
    const qvarnex::MethodInfo* method = FindMethod(name);
    if (!method) return Error(name, "unknown method " + name);
    // Built, and its error checked, before EnsureServer, so a request with bad arguments fails
    // without creating the server.
    MethodCall call(*method, args, {&sink_, simulators_.started()});
    if (!call.error().empty()) return Error(name, call.error());
    std::string problem;
    HRESULT hr = EnsureServer(problem);
    if (FAILED(hr)) {
        // Uses Respond, not Error, so that the reply also carries the HRESULT and whatever was
        // collected during the attempt.
        Json response = Respond(name, hr, Json::object());
        response["error"] = problem;
        return response;
    }
    hr = call.Invoke(server_.Get());
    return Respond(name, hr, call.Results());
}

Json Session::StartSimulator(const Json& args)
{
    SimulatorStart start{TextArg(args, "path"), TextArg(args, "rot"), TextArg(args, "version")};
    if (start.path.empty()) return Error("$simulator.start", "\"path\" names the case to load");
    // "rot" may be a text or true: {"path": "a.vxw", "rot": true} leaves rotName empty above and
    // takes "a.vxw" here.
    if (args.value("rot", Json()) == true) start.rotName = start.path;
    std::string problem;
    HRESULT hr = simulators_.Start(start, problem);
    Json response = Respond("$simulator.start", hr, Json::object());
    if (FAILED(hr)) response["error"] = problem;
    return response;
}

// The faults the stand-ins make (docs/client.md, "$fault"): each text is handed
// to the stand-ins of this process through their environment variable, which
// they read when a case loads (the simulator) or at each call (the library).
Json Session::SetFaults(const Json& args)
{
    constexpr std::pair<const char*, const char*> kFaults[] = {{"simulator", "QVARNEX_SIM_FAULT"},
                                                               {"library", "QVARNEX_LIB_FAULT"}};
    for (const auto& [name, variable] : kFaults) {
        const auto it = args.find(name);
        // A fault the request leaves out keeps the setting from earlier requests.
        if (it == args.end()) continue;
        if (!it->is_string()) return Error("$fault", std::string("\"") + name + "\" is a text");
        qv::sys::SetEnv(variable, it->get<std::string>());
    }
    return Respond("$fault", S_OK, Json::object());
}

Json Session::Release()
{
    Json out = Json::object();
    // Detach gives up ownership before the Release, so server_ does not release a second time. The
    // reply shows the count left, 0 when nobody else holds the object, and the next method call
    // creates a new server.
    if (server_) out["references"] = server_.Detach()->Release();
    return Respond("$release", S_OK, std::move(out));
}

Json Session::Respond(const std::string& call, HRESULT hr, Json out)
{
    // Taking the records empties sink_, so each one appears in a single reply.
    return Json{{"call", call},
                {"hr", hr},
                {"hr_hex", HresultHex(hr)},
                {"out", std::move(out)},
                {"sink", sink_.TakeRecords()},
                {"messages", dialogs_.TakeMessages()},
                {"log", log_.TakeNewLines()},
                {"simulator", simulators_.TakeRecordedCalls()}};
}

}  // namespace qvclient
