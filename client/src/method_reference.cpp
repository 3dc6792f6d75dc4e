#include "method_reference.h"

#include "method_call.h"
#include "qvarnex/type_library.h"

namespace qvclient {

std::string MethodReference()
{
    std::string out = "# The methods of `qvarnex session`\n\n"
                      "Written by `qvarnex session --methods` from the type library table (the\n"
                      "same table the server's dispatch uses); do not edit by hand: a test\n"
                      "compares this file with the program's output. docs/session.md describes\n"
                      "the requests and responses.\n\n"
                      "Each method is called as `{\"call\": NAME, \"args\": {...}}` with the arguments\n"
                      "marked \"given\" (in-out ones may be left out and start at 0);\n"
                      "`lpDataExtractDisp` is always the program's recording object. The\n"
                      "arguments marked \"out\" come back by name in the response's `\"out\"`.\n";
    for (const qvarnex::MethodInfo& method : qvarnex::kMethods) {
        out += "\n## " + std::string(method.name) + "\n\nDISPID " + std::to_string(method.dispid) + ".";
        if (method.params.empty()) {
            out += " No arguments.\n";
            continue;
        }
        out += "\n\n| argument | request | JSON | out |\n|---|---|---|---|\n";
        for (const qvarnex::ParamInfo& param : method.params) {
            const ArgumentForm form = FormOfArgument(param);
            const char* request = !form.given ? "-" : form.optional ? "given or left out" : "given";
            std::string json = form.json;
            if (param.name == "lpDataExtractDisp") json = "(the program's recording object)";
            out += "| `" + std::string(param.name) + "` | " + request + " | " + json + " | " +
                   (form.returned ? "out" : "") + " |\n";
        }
    }
    return out;
}

}  // namespace qvclient
