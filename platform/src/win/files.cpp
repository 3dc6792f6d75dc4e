// Files and the temporary folder over Win32. "Without sharing" is share mode 0.
#include <io.h>
#include <windows.h>

#include "qv/platform/system.h"

namespace qv::sys {
namespace {

OpenResult FromLastError()
{
    // The last error belongs to the thread and later Win32 calls may overwrite it, so this has to
    // run straight after the call that failed.
    switch (GetLastError()) {
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return OpenResult::SharingViolation;
        case ERROR_ACCESS_DENIED:
            return OpenResult::AccessDenied;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            return OpenResult::NotFound;
        default:
            return OpenResult::OtherError;
    }
}

OpenResult TryOpen(const std::string& path, DWORD access, DWORD share, DWORD disposition)
{
    if (!NameablePath(path)) return OpenResult::NotFound;
    HANDLE file = CreateFileA(path.c_str(), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return FromLastError();
    // Only the outcome of the open is wanted. The handle is closed at once, so the result
    // describes that moment and reserves nothing for the caller.
    CloseHandle(file);
    return OpenResult::Opened;
}

DWORD AttributesOf(const std::string& path)
{
    return NameablePath(path) ? GetFileAttributesA(path.c_str()) : INVALID_FILE_ATTRIBUTES;
}

// The volume and index that identify a file or folder; false when it cannot
// be opened.
bool FileIdentity(const std::string& path, BY_HANDLE_FILE_INFORMATION& info)
{
    if (!NameablePath(path)) return false;
    // Access 0 asks for attributes only, and full sharing keeps this open from getting in the way
    // of other users of the file. Without FILE_FLAG_BACKUP_SEMANTICS, CreateFileA gives no handle
    // for a folder.
    HANDLE file = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool known = GetFileInformationByHandle(file, &info) != 0;
    CloseHandle(file);
    return known;
}

}  // namespace

std::string TempPath()
{
    char buffer[MAX_PATH + 1];
    DWORD length = GetTempPathA(sizeof buffer, buffer);
    // When the buffer is too small, the return value is the size needed, not a length, so a value
    // above MAX_PATH must not be used to read the buffer.
    if (length == 0 || length > MAX_PATH) return {};
    std::string folder(buffer, length);
    // The result ends in a separator, so a file name can be appended directly. The folder is not
    // empty here, which back() requires.
    if (!IsPathSeparator(folder.back())) folder += '\\';
    return folder;
}

std::string CreateUniqueTempFile(const std::string& folder, const std::string& prefix)
{
    char path[MAX_PATH];
    // With 0 as the unique number the system picks a free name and creates the empty file, which
    // reserves the name; the file stays until someone deletes it. At most the first three
    // characters of the prefix are used.
    if (!NameablePath(folder) || !NameablePath(prefix + "x") ||
        GetTempFileNameA(folder.c_str(), prefix.c_str(), 0, path) == 0)
        return {};
    return path;
}

bool PathExists(const std::string& path) { return AttributesOf(path) != INVALID_FILE_ATTRIBUTES; }

bool SameFile(const std::string& a, const std::string& b)
{
    BY_HANDLE_FILE_INFORMATION first, second;
    // A file index is unique only within its volume, so the serial number has to match too.
    // Different spellings of one path compare equal, as do hard links to one file. If either path
    // cannot be opened the answer is false, even for two identical strings.
    return FileIdentity(a, first) && FileIdentity(b, second) &&
           first.dwVolumeSerialNumber == second.dwVolumeSerialNumber && first.nFileIndexHigh == second.nFileIndexHigh &&
           first.nFileIndexLow == second.nFileIndexLow;
}

bool IsFolder(const std::string& path)
{
    DWORD attributes = AttributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::int64_t FileSize(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!NameablePath(path) || !GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return -1;
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    // High 1 and low 5 give 4294967301. Failure is -1, which keeps it apart from an empty file's
    // 0.
    return (static_cast<std::int64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

bool FolderAccessWritable(const std::string& folder) { return IsFolder(folder) && _access(folder.c_str(), 2) == 0; }

bool RemoveFile(const std::string& path) { return NameablePath(path) && DeleteFileA(path.c_str()) != 0; }

bool CopyFileTo(const std::string& from, const std::string& to, bool overwrite)
{
    // The last argument of CopyFileA means "fail if the target exists", hence the inverted flag.
    return NameablePath(from) && NameablePath(to) && CopyFileA(from.c_str(), to.c_str(), overwrite ? FALSE : TRUE) != 0;
}

OpenResult TryOpenExclusiveRead(const std::string& path) { return TryOpen(path, GENERIC_READ, 0, OPEN_EXISTING); }

OpenResult TryOpenWrite(const std::string& path)
{
    return TryOpen(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
}

OpenResult TryOpenExclusiveWrite(const std::string& path, bool create)
{
    // OPEN_ALWAYS creates a missing file, which remains after the probe, and leaves the content of
    // an existing one alone.
    return TryOpen(path, GENERIC_WRITE, 0, create ? OPEN_ALWAYS : OPEN_EXISTING);
}

ExclusiveHold::ExclusiveHold(const std::string& path)
{
    if (!NameablePath(path)) return;
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // The handle stays open for the object's lifetime, and share mode 0 keeps other opens out
    // until the destructor closes it. A failed open stores INVALID_HANDLE_VALUE here.
    handle_ = reinterpret_cast<std::intptr_t>(file);
}

ExclusiveHold::~ExclusiveHold()
{
    if (held()) CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

}  // namespace qv::sys
