// Default dialogs without a window system: a message box writes its caption and
// text to stderr and answers OK; the folder browser is cancelled.
#include <cstdio>

#include "common/dialog_defaults.h"

namespace qv::sys::defaults {

MessageAnswer ShowMessageBox(const MessageBoxRequest& request)
{
    std::fprintf(stderr, "[%s] %s\n", request.caption.c_str(), request.text.c_str());
    return MessageAnswer::Ok;
}

std::string BrowseForFolder(const std::string&) { return {}; }

void PumpMessages() {}

}  // namespace qv::sys::defaults
