// The texts the server shows in message boxes and writes to the error log, and
// the two ways it shows a message box.
#pragma once

#include <string>

#include "qv/platform/system.h"

namespace qv::server {

// Message boxes.
inline constexpr const char* kMsgNoConnection = "Connection to QueryVireo is not available.!";
inline constexpr const char* kMsgNoWriteRight = "You do not have right to write to folder (%s).\n";
inline constexpr const char* kMsgCopyAllFiles =
    "If extra files are need to run the Varnex case, you should copy all files to a working folder.\n";
inline constexpr const char* kMsgSelectWorkingFolder =
    "Click OK to select a working folder, or Cancel to abort the operation.";
inline constexpr const char* kMsgBrowseTitle = "Please select a working folder:";
inline constexpr const char* kMsgOverwrite = "%s exists. Click OK to overwrite, or Cancel to abort the operation.";
inline constexpr const char* kMsgFileMissing = "The specified file %s does not exist";
inline constexpr const char* kMsgNoMoniker = "Failed to create file moniker!!";
inline constexpr const char* kMsgNoSimhost = "Failed to retrieve ISimhost interface to Varnex !!";

// Error-log lines (warnings).
inline constexpr const char* kLogNoTimeStamp = "Could not get the time stamp from the simulation";
inline constexpr const char* kLogNoNewTimeStamp = "Could not get the new time stamp from the simulation";
inline constexpr const char* kLogNotInstalled = "VARNEX not installed properly";
inline constexpr const char* kLogNoLibrary = "Could not load Thermyx calculation routines";

// Caption of every message box the server shows.
inline constexpr const char* kMessageCaption = "QVarnex";

// `format` with its one "%s" replaced by `argument`.
std::string Format(const char* format, const std::string& argument);
// A modal message with an OK button.
void ShowMessage(const std::string& text);
sys::MessageAnswer AskOkCancel(const std::string& text);

}  // namespace qv::server
