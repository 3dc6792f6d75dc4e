// One late-bound call of an IQueryVireo method: the VARIANT arguments built
// from a request's JSON "args" by the parameter kinds of the type library, and
// the result parameters read back into JSON after the call.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "json_text.h"
#include "qv/platform/com.h"
#include "qvarnex/type_library.h"

namespace qvclient {

// The dispatch objects a request can name: the program's own recording object
// (always `lpDataExtractDisp`) and the started simulator ("$simulator").
struct CallObjects {
    IDispatch* recorder = nullptr;
    IDispatch* simulator = nullptr;
};

// How one parameter appears in a request and in a response's "out".
struct ArgumentForm {
    bool given = false;     // the request names it (left out: it only carries a result)
    bool optional = false;  // may be left out (in-out values start at 0)
    bool returned = false;  // comes back in "out"
    std::string json;       // its JSON form, in words
};
ArgumentForm FormOfArgument(const qvarnex::ParamInfo& param);

// The method of this name, or null.
const qvarnex::MethodInfo* FindMethod(std::string_view name);

class MethodCall {
public:
    // Builds the arguments. On a malformed argument `error()` names it and
    // nothing may be invoked.
    MethodCall(const qvarnex::MethodInfo& method, const Json& args, const CallObjects& objects);
    ~MethodCall();
    MethodCall(const MethodCall&) = delete;
    MethodCall& operator=(const MethodCall&) = delete;

    const std::string& error() const { return error_; }
    // Invokes the method on `server`; the method's own result code (an
    // automation exception's code when the object raised one).
    HRESULT Invoke(IDispatch* server);
    // The result and in-out parameters by name.
    Json Results() const;

    struct Slot;

private:
    // The server gets a reference to the first element of a C array and reads
    // as many as the other arguments say: a shorter array is refused here.
    void CheckArrayLengths();

    const qvarnex::MethodInfo& method_;
    std::vector<std::unique_ptr<Slot>> slots_;
    std::string error_;
};

}  // namespace qvclient
