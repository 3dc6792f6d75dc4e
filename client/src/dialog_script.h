// Message boxes and the folder browser answered from a script: the request's
// "answers" ("ok"/"cancel", used in turn; "ok" once they run out) and
// "folders" (returned in turn; cancelled once they run out). Every message box
// is recorded as {"text", "caption", "buttons", "icon", "answer"}. Installing
// the script replaces the platform's handlers, which the server module shares.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "json_text.h"
#include "qv/platform/system.h"

namespace qvclient {

class DialogScript {
public:
    // Sets the platform's handlers to this script; the destructor restores the defaults.
    DialogScript();
    ~DialogScript();
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;

    // Replaces the queued answers and folders. A malformed list sets `error`.
    bool Load(const Json& answers, const Json& folders, std::string& error);
    // The message boxes shown since the last take.
    Json TakeMessages();

    qv::sys::MessageAnswer OnMessageBox(const qv::sys::MessageBoxRequest& request);
    std::string OnBrowseForFolder(const std::string& title);

private:
    std::deque<qv::sys::MessageAnswer> answers_;
    std::deque<std::string> folders_;
    Json messages_ = Json::array();
};

}  // namespace qvclient
