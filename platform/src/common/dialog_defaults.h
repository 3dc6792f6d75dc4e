// What message boxes, the folder browser and the message pump do when no
// handler has been installed: the system dialogs on Windows; on POSIX the
// message goes to stderr and answers OK, the browser is cancelled and there is
// nothing to pump.
#pragma once

#include <string>

#include "qv/platform/system.h"

namespace qv::sys::defaults {
MessageAnswer ShowMessageBox(const MessageBoxRequest& request);
std::string BrowseForFolder(const std::string& title);
void PumpMessages();
}  // namespace qv::sys::defaults
