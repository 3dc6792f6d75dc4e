// The open request OpenCaseSpec receives:
//   <Specifications><File>PATH</File></Specifications>     (a case document)
//   <Specifications><Archive>PATH</Archive></Specifications> (a backup file)
// Blanks between the tags are allowed; the path may use the XML escapes
// &amp; &lt; &gt; &quot; &apos; &#N; &#xN;. An '&' that starts none of
// them stays as it is, because callers insert paths without escaping.
#pragma once

#include <string>
#include <string_view>

namespace qv::sim {

struct OpenRequest {
    std::string element;  // "File" or "Archive"
    std::string path;
};

// False with the reason in `error` when the text is not such a request.
bool ParseOpenRequest(std::string_view xml, OpenRequest& out, std::string& error);

}  // namespace qv::sim
