// Operating-system services the system needs beyond automation: the temporary
// folder, files, the current folder, the environment, dynamic loading, message
// boxes, the folder browser and the thread's message pump.
//
// One portable API, implemented over Win32 on Windows and over POSIX elsewhere.
// Text is narrow, in the system's ANSI code page (UTF-8 on POSIX). File paths use
// the platform's separator (qv::sys::kPathSeparator).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "qv/platform/com.h"

namespace qv::sys {

#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

// True for '/' everywhere and also for '\\' on Windows.
bool IsPathSeparator(char c);
// Position of the last path separator in `path`, or std::string::npos.
std::size_t LastSeparator(const std::string& path);

// A path the file system can be given: not empty and without a NUL character,
// which would cut it to the name of another file. The file functions below fail
// (or answer "absent") for any other path.
bool NameablePath(const std::string& path);

// The user's temporary folder, ending with the separator; empty on failure.
// POSIX: $TMPDIR, else /tmp.
std::string TempPath();
// Makes `folder` the temporary folder of this process and of the processes it
// starts (POSIX: $TMPDIR; Windows: %TMP% and %TEMP%).
bool SetTempPath(const std::string& folder);
// Creates a new, empty, uniquely named file "<folder><sep><prefix>XXXX.tmp" and
// returns its full path; empty when it cannot be created.
std::string CreateUniqueTempFile(const std::string& folder, const std::string& prefix);

bool PathExists(const std::string& path);
// True when both paths name one existing file or folder (however spelled).
bool SameFile(const std::string& a, const std::string& b);
bool IsFolder(const std::string& path);
// Size in bytes; -1 when the path cannot be examined.
std::int64_t FileSize(const std::string& path);
// Whether the process may write into the folder (access test only).
bool FolderAccessWritable(const std::string& folder);
bool RemoveFile(const std::string& path);
// Copies a file; with `overwrite` false an existing target makes it fail.
bool CopyFileTo(const std::string& from, const std::string& to, bool overwrite);

// Result of opening a file exclusively (no sharing).
enum class OpenResult { Opened, SharingViolation, AccessDenied, NotFound, OtherError };
// Opens for reading without sharing. POSIX: a file held by another holder of an
// exclusive lock (see HoldExclusive) gives SharingViolation.
OpenResult TryOpenExclusiveRead(const std::string& path);
// Opens an existing file for writing (no create).
OpenResult TryOpenWrite(const std::string& path);
// Opens for writing without sharing, creating it when absent.
OpenResult TryOpenExclusiveWrite(const std::string& path, bool create);

// Holds a file open without sharing until the object is destroyed: what
// "another program has the file open" means to TryOpenExclusiveRead.
class ExclusiveHold {
public:
    explicit ExclusiveHold(const std::string& path);
    ~ExclusiveHold();
    ExclusiveHold(const ExclusiveHold&) = delete;
    ExclusiveHold& operator=(const ExclusiveHold&) = delete;
    bool held() const { return handle_ != invalid(); }

private:
    static std::intptr_t invalid() { return -1; }
    std::intptr_t handle_ = -1;
};

std::string CurrentDirectory();
bool ChangeDirectory(const std::string& folder);
// Empty when unset.
std::string GetEnv(const std::string& name);
bool SetEnv(const std::string& name, const std::string& value);
// Separator of the PATH list: ';' on Windows, ':' elsewhere.
char PathListSeparator();

// Dynamic loading. A name ending in ".dll" (any case) maps on POSIX to the same
// name with ".so" in place of ".dll"; a name without a folder is looked up first
// in the current folder, then by the loader's own search. Null on failure.
HMODULE LoadModule(const std::string& fileName);
// The module already loaded under this file name (same mapping), or null.
HMODULE FindLoadedModule(const std::string& fileName);
void* ModuleSymbol(HMODULE module, const std::string& name);
void UnloadModule(HMODULE module);
// Full path of the module that holds `addressInside`.
std::string ModulePath(const void* addressInside);
// The platform's file name for a module named "<name>.dll".
std::string ModuleFileName(const std::string& dllName);
// Full path of the running program; empty when it cannot be told.
std::string ProgramPath();
#ifdef _WIN32
// Runs `program` with the command-line tail `arguments`, without a window,
// waits for it to end and returns its exit code; -1 when it cannot be started.
int RunProgram(const std::string& program, const std::string& arguments);
#endif

// Message boxes and the folder browser go through a replaceable handler so that a
// client (and every test) decides the answers; nothing ever blocks.
enum class MessageButtons { Ok, OkCancel };
enum class MessageIcon { None, Warning, Error, Information };
enum class MessageAnswer { Ok, Cancel };
struct MessageBoxRequest {
    std::string text;
    std::string caption;
    MessageButtons buttons = MessageButtons::Ok;
    MessageIcon icon = MessageIcon::None;
};
using MessageBoxHandler = std::function<MessageAnswer(const MessageBoxRequest&)>;
// Folder browser: returns the chosen folder, or empty when cancelled.
using FolderBrowserHandler = std::function<std::string(const std::string& title)>;
using MessagePumpHook = std::function<void()>;

// Default handlers: on Windows the system dialogs; elsewhere a message box
// answers OK (text written to stderr) and the folder browser is cancelled.
void SetMessageBoxHandler(MessageBoxHandler handler);  // empty = default
void SetFolderBrowserHandler(FolderBrowserHandler handler);
void SetMessagePumpHook(MessagePumpHook hook);  // empty = default

MessageAnswer ShowMessageBox(const std::string& text, const std::string& caption, MessageButtons buttons,
                             MessageIcon icon);
std::string BrowseForFolder(const std::string& title);
// Takes and dispatches the thread's pending window messages.
void PumpMessages();

// Narrow (ANSI code page) / wide conversion and BSTR helpers.
std::wstring Widen(const std::string& narrow);
std::string Narrow(const wchar_t* wide, std::size_t length);
std::string Narrow(const std::wstring& wide);
// A null BSTR reads as empty.
std::string FromBstr(BSTR bstr);
// Never returns null for a non-empty allocation failure-free call; the caller frees it.
BSTR ToBstr(std::string_view narrow);

}  // namespace qv::sys
