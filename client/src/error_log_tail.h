// The lines the server appends to its error log QVERROR.LOG (in the user's
// temporary folder) while a request runs. The server truncates the log with the
// first message after its module was loaded or a session object was destroyed;
// the client says when that is due (it creates a new object), and a log that
// changed since then, or shrank, is read from its start.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "json_text.h"

namespace qvclient {

class ErrorLogTail {
public:
    // Follows the log at `path`; empty: QVERROR.LOG in the temporary folder.
    explicit ErrorLogTail(std::string path = {});
    // Remembers where the log ends now.
    void Mark();
    // The next message will start the log anew.
    void ExpectTruncation() { truncationDue_ = true; }
    // The complete lines written since the mark, as a JSON list of texts.
    Json TakeNewLines();

private:
    std::string path_;
    std::int64_t mark_ = 0;
    std::filesystem::file_time_type markTime_{};
    bool truncationDue_ = false;
};

}  // namespace qvclient
