// The session's request handling on any line: the JSON of the request, the
// program's own requests and the arguments of every method built from it,
// handed to a server that reads each argument back through its VARIANT. No
// registry is there, so nothing reaches a real server; every line gets one
// response that writes as a JSON line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "method_call.h"
#include "qv/platform/system.h"
#include "session.h"
#include "support/invoke_only_dispatch.h"
#include "variant_json.h"

namespace {

// Reads every argument the way a server reads it, and answers S_OK.
class ReadingServer final : public qv::test::InvokeOnlyDispatch {
public:
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                                     UINT*) override
    {
        for (UINT i = 0; i < params->cArgs; ++i) (void)qvclient::JsonLine(qvclient::VariantToJson(params->rgvarg[i]));
        return S_OK;
    }
};

qvclient::Session& TheSession()
{
    static qvclient::Session* session = [] {
        qv::sys::SetEnv("QVARNEX_REGISTRY", qv::sys::TempPath() + "qv-fuzz-no-registry.reg");
        return new qvclient::Session;
    }();
    return *session;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string line(reinterpret_cast<const char*>(data), size);
    (void)qvclient::JsonLine(TheSession().HandleLine(line));

    if (qvclient::NestingDepth(line, 64) > 64) return 0;
    const qvclient::Json request = qvclient::Json::parse(line, nullptr, false);
    if (!request.is_object() || !request.contains("call") || !request["call"].is_string()) return 0;
    const qvarnex::MethodInfo* method = qvclient::FindMethod(request["call"].get<std::string>());
    if (!method) return 0;
    ReadingServer server, recorder;
    qvclient::MethodCall call(*method, request.value("args", qvclient::Json::object()), {&recorder, nullptr});
    if (!call.error().empty()) return 0;
    call.Invoke(&server);
    (void)qvclient::JsonLine(call.Results());
    return 0;
}
