// Files and the temporary folder on POSIX. "Without sharing" is an exclusive
// flock taken on a fresh descriptor, so a holder in the same process counts
// as another program too; ordinary opens test for a shared lock.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>

#include "qv/platform/system.h"

namespace qv::sys {
namespace {

// Answers file questions through POSIX calls and reports failure in the return value rather than
// by throwing. The TryOpen family only probes: each call opens, locks and closes, so its answer
// holds for that moment alone. ExclusiveHold instead keeps its descriptor, and with it the lock,
// until it is destroyed. The locks are advisory, so they are noticed only by code that also calls
// flock.
OpenResult FromErrno(int error)
{
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            return OpenResult::NotFound;
        case EACCES:
        case EPERM:
        case EISDIR:
        case EROFS:
            return OpenResult::AccessDenied;
        default:
            return OpenResult::OtherError;
    }
}

// Opens `path` with `flags`, takes the lock `lockMode` without waiting and
// closes the file again. A folder cannot be opened as a file.
OpenResult TryOpen(const std::string& path, int flags, int lockMode)
{
    if (!NameablePath(path)) return OpenResult::NotFound;
    // Tested before opening, because open with O_RDONLY succeeds on a folder.
    if (IsFolder(path)) return OpenResult::AccessDenied;
    // The mode matters only when flags contain O_CREAT, and the umask still reduces it.
    int fd = open(path.c_str(), flags | O_CLOEXEC, 0666);
    if (fd < 0) return FromErrno(errno);
    OpenResult result = OpenResult::Opened;
    if (flock(fd, lockMode | LOCK_NB) != 0)
        result = errno == EWOULDBLOCK ? OpenResult::SharingViolation : OpenResult::OtherError;
    // Closing the only descriptor also drops the lock just taken.
    close(fd);
    return result;
}

bool CopyContents(int from, int to)
{
    char buffer[65536];
    for (;;) {
        ssize_t got = read(from, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        // Zero is end of file and means success; a negative count is a read error.
        if (got <= 0) return got == 0;
        for (ssize_t done = 0; done < got;) {
            // A write may take less than asked: if 40000 of 65536 bytes go out, the next pass
            // writes the remaining 25536 from offset 40000.
            ssize_t put = write(to, buffer + done, static_cast<std::size_t>(got - done));
            if (put < 0 && errno == EINTR) continue;
            if (put <= 0) return false;
            done += put;
        }
    }
}

}  // namespace

std::string TempPath()
{
    std::string folder = GetEnv("TMPDIR");
    if (folder.empty()) folder = "/tmp";
    if (folder.back() != '/') folder += '/';
    return folder;
}

std::string CreateUniqueTempFile(const std::string& folder, const std::string& prefix)
{
    if (!NameablePath(folder) || !NameablePath(prefix + "x")) return {};
    std::string base = folder.back() == '/' ? folder : folder + '/';
    base += prefix;
    unsigned start = static_cast<unsigned>(getpid()) ^ static_cast<unsigned>(std::time(nullptr));
    for (unsigned attempt = 0; attempt < 0x10000; ++attempt) {
        char unique[8];
        // The mask keeps four hex digits and wraps, so from FFFF the next name is 0000; 0x10000
        // attempts try each value once.
        std::snprintf(unique, sizeof unique, "%04X", (start + attempt) & 0xFFFF);
        std::string path = base + unique + ".tmp";
        // O_EXCL makes the existence test and the creation one step, so two callers cannot get the
        // same name. The empty file stays behind to reserve it.
        int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            close(fd);
            return path;
        }
        // Only a taken name is worth another attempt; other errors would just repeat.
        if (errno != EEXIST) return {};
    }
    return {};
}

bool PathExists(const std::string& path)
{
    struct stat info;
    return NameablePath(path) && stat(path.c_str(), &info) == 0;
}

bool SameFile(const std::string& a, const std::string& b)
{
    struct stat first, second;
    // Device and inode together identify a file, so hard links and symbolic links to it match;
    // both paths must exist.
    return NameablePath(a) && NameablePath(b) && stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool IsFolder(const std::string& path)
{
    struct stat info;
    return NameablePath(path) && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::int64_t FileSize(const std::string& path)
{
    struct stat info;
    // -1 keeps a failure apart from an empty file, whose size is 0.
    if (!NameablePath(path) || stat(path.c_str(), &info) != 0) return -1;
    return info.st_size;
}

bool FolderAccessWritable(const std::string& folder)
{
    // Creating entries in a folder needs search permission (X_OK) as well as write permission.
    return IsFolder(folder) && access(folder.c_str(), W_OK | X_OK) == 0;
}

bool RemoveFile(const std::string& path) { return NameablePath(path) && !IsFolder(path) && unlink(path.c_str()) == 0; }

bool CopyFileTo(const std::string& from, const std::string& to, bool overwrite)
{
    if (!NameablePath(from) || !NameablePath(to)) return false;
    int source = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (source < 0) return false;
    struct stat info;
    struct stat existing;
    // Copying a file onto itself would truncate it first.
    bool ok = fstat(source, &info) == 0 && S_ISREG(info.st_mode) &&
              !(stat(to.c_str(), &existing) == 0 && existing.st_dev == info.st_dev && existing.st_ino == info.st_ino);
    int target = -1;
    if (ok) {
        // Without overwrite, O_EXCL makes open fail if the target exists, leaving that file
        // untouched.
        int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (overwrite ? O_TRUNC : O_EXCL);
        target = open(to.c_str(), flags, info.st_mode & 0777);
        ok = target >= 0 && CopyContents(source, target);
    }
    // close comes first in the expression so that it runs even after a failed copy; it can also
    // report a delayed write error, which fails the copy.
    if (target >= 0) ok = close(target) == 0 && ok;
    close(source);
    return ok;
}

OpenResult TryOpenExclusiveRead(const std::string& path) { return TryOpen(path, O_RDONLY, LOCK_EX); }

// Shared locks coexist, so this reports a sharing violation only while another descriptor holds an
// exclusive lock.
OpenResult TryOpenWrite(const std::string& path) { return TryOpen(path, O_WRONLY, LOCK_SH); }

OpenResult TryOpenExclusiveWrite(const std::string& path, bool create)
{
    // With create, a missing file is made and remains, empty, after the probe.
    return TryOpen(path, O_WRONLY | (create ? O_CREAT : 0), LOCK_EX);
}

ExclusiveHold::ExclusiveHold(const std::string& path)
{
    if (!NameablePath(path) || IsFolder(path)) return;
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return;
    }
    // Stored only once the lock is held; on the earlier returns the caller learns of the failure
    // through held().
    handle_ = fd;
}

ExclusiveHold::~ExclusiveHold()
{
    if (held()) close(static_cast<int>(handle_));
}

}  // namespace qv::sys
