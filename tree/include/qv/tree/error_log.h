// The error log QVERROR.LOG in the user's temporary folder: one line per
// message, "WARNING  : " (level 0) or "ERROR    : " (any other level) followed
// by the message. The first message after module load, or after any session
// object was destroyed, truncates the file; later ones append. Logging never
// fails a caller. The format is always one of the system's own constant
// strings; ids and paths from a case are arguments.
#pragma once

#include <string>

namespace qv {

class CQueryVireo;

enum LogLevel : int { kLogWarning = 0, kLogError = 1 };

void WriteErrorLog(const CQueryVireo* session, int level, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// Messages handed to WriteErrorLog in the process so far (written or not):
// a caller can tell whether a step of its own logged anything.
unsigned long ErrorLogMessages();

// Full path of the log file ("<temp folder>" + "QVERROR.LOG").
std::string ErrorLogPath();
// Process-wide flag: false until the log was first written; reset by the
// destruction of any session object.
bool ErrorLogOpened();
void ResetErrorLog();

}  // namespace qv
