// The Win32 registry calls over a ".reg" file. The file is read at first use
// and again whenever it changed on disk (so programs sharing it see each
// other's writes), and rewritten atomically (temporary file + rename) after
// every change; the first rewrite in a process first keeps the former file as
// "<file>.bak". A missing file is an empty registry; one that cannot be read
// is reported on stderr, every call fails with ERROR_BADDB, and it is never
// written over.
// Changes hold a lock on "<file>.lock" from reading to writing the file, so
// that two programs changing it at once do not lose each other's changes.
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>

#include "posix/registry_store.h"
#include "qv/platform/registry.h"
#include "qv/platform/system.h"

using qv::platform::RegistryKey;
using qv::platform::RegistryStore;
using qv::platform::SplitKeyPath;

// An opened key: a root and the path below it. Handles name keys by path, so
// they stay meaningful when the file is read again.
struct QvRegKey {
    std::string root;
    std::vector<std::string> path;
};

namespace {

// What identifies one version of the file on disk.
struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified = {};

    bool operator==(const FileStamp& o) const
    {
        return exists == o.exists && device == o.device && inode == o.inode && size == o.size &&
               modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec;
    }
};

FileStamp StampOf(const std::string& path)
{
    struct stat info;
    FileStamp stamp;
    if (stat(path.c_str(), &info) != 0) return stamp;
    stamp = {true, info.st_dev, info.st_ino, info.st_size, info.st_mtim};
    return stamp;
}

// Creates every missing folder above `file`.
void CreateParentFolders(const std::string& file)
{
    for (std::size_t pos = file.find('/', 1); pos != std::string::npos; pos = file.find('/', pos + 1))
        mkdir(file.substr(0, pos).c_str(), 0755);
}

bool WriteAll(int fd, const std::string& text)
{
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t written = write(fd, data, left);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

// An exclusive lock between programs on "<registry file>.lock", held while a
// change reads, modifies and writes the file.
class ChangeLock {
public:
    explicit ChangeLock(const std::string& registryPath)
    {
        std::string path = registryPath + ".lock";
        CreateParentFolders(path);
        fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd_ >= 0) flock(fd_, LOCK_EX);
    }
    ~ChangeLock()
    {
        if (fd_ >= 0) close(fd_);
    }
    ChangeLock(const ChangeLock&) = delete;
    ChangeLock& operator=(const ChangeLock&) = delete;

private:
    int fd_ = -1;
};

class RegistryFile {
public:
    std::mutex lock;
    RegistryStore store;
    std::set<QvRegKey*> handles;

    // Brings the cache up to date with the file. Call with the lock held.
    void Refresh()
    {
        std::string path = qv::sys::RegistryFilePath();
        FileStamp stamp = StampOf(path);
        if (loaded_ && path == path_ && stamp == stamp_) return;
        loaded_ = true;
        path_ = path;
        stamp_ = stamp;
        store.Clear();
        readable_ = true;
        if (!stamp.exists) return;
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        int line = 0;
        readable_ = in && store.Parse(text.str(), line);
        if (!readable_)
            std::fprintf(stderr,
                         "registry file %s cannot be read (line %d); it is left as it is and nothing is written\n",
                         path.c_str(), line);
    }

    // False after Refresh found a file it cannot read.
    bool readable() const { return readable_; }

    // Writes the cache back. On failure the cache is dropped so that the next
    // call reads the file again rather than keep a change that was not saved.
    bool Save()
    {
        CreateParentFolders(path_);
        if (!KeepBackup()) {
            loaded_ = false;
            return false;
        }
        std::string temporary = path_ + ".XXXXXX";
        int fd = mkstemp(temporary.data());
        bool ok = fd >= 0 && fchmod(fd, 0644) == 0 && WriteAll(fd, store.Serialize()) && fsync(fd) == 0;
        if (fd >= 0) ok = close(fd) == 0 && ok;
        ok = ok && rename(temporary.c_str(), path_.c_str()) == 0;
        if (!ok) {
            if (fd >= 0) unlink(temporary.c_str());
            loaded_ = false;
            return false;
        }
        stamp_ = StampOf(path_);
        return true;
    }

    void Forget() { loaded_ = false; }

private:
    // The file as it was before this process first rewrote it, as "<file>.bak".
    bool KeepBackup()
    {
        if (backedUp_.count(path_) || !stamp_.exists) return true;
        if (!qv::sys::CopyFileTo(path_, path_ + ".bak", true)) return false;
        backedUp_.insert(path_);
        return true;
    }

    bool loaded_ = false;
    bool readable_ = true;
    std::set<std::string> backedUp_;
    std::string path_;
    FileStamp stamp_;
};

RegistryFile& Registry()
{
    static RegistryFile file;
    return file;
}

// Resolves a handle (a root or an opened key) to its root and path.
bool Resolve(RegistryFile& registry, HKEY hKey, QvRegKey& out)
{
    if (hKey == HKEY_CLASSES_ROOT) {
        out = {"HKEY_CLASSES_ROOT", {}};
    } else if (hKey == HKEY_LOCAL_MACHINE) {
        out = {"HKEY_LOCAL_MACHINE", {}};
    } else if (registry.handles.count(hKey)) {
        out = *hKey;
    } else {
        return false;
    }
    return true;
}

// A key name or value text the file can hold: no line breaks, which would
// end the line and let the rest read as a section or value of its own.
bool Storable(const char* text, std::size_t length)
{
    return !text || (std::memchr(text, '\n', length) == nullptr && std::memchr(text, '\r', length) == nullptr);
}

bool Storable(const char* text) { return Storable(text, text ? std::strlen(text) : 0); }

enum class Access { Read, Change };

// Runs `operation` on the key `hKey` + `subKey` with the cache refreshed and
// saves the file when the operation reports a change.
template <class Operation>
LSTATUS WithKey(HKEY hKey, LPCSTR subKey, Access access, Operation operation)
{
    RegistryFile& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.lock);
    std::optional<ChangeLock> changeLock;
    if (access == Access::Change) changeLock.emplace(qv::sys::RegistryFilePath());
    registry.Refresh();
    if (!registry.readable()) return ERROR_BADDB;
    QvRegKey key;
    if (!Resolve(registry, hKey, key)) return ERROR_INVALID_HANDLE;
    if (!registry.store.Find(key.root, key.path)) return ERROR_KEY_DELETED;
    if (subKey)
        for (std::string& part : SplitKeyPath(subKey)) key.path.push_back(std::move(part));
    bool changed = false;
    LSTATUS status = operation(registry, key, changed);
    if (status == ERROR_SUCCESS && changed && !registry.Save()) return ERROR_ACCESS_DENIED;
    return status;
}

HKEY NewHandle(RegistryFile& registry, const QvRegKey& key)
{
    auto* handle = new QvRegKey(key);
    registry.handles.insert(handle);
    return handle;
}

}  // namespace

namespace qv::sys {

std::string RegistryFilePath()
{
    std::string path = GetEnv("QVARNEX_REGISTRY");
    if (!path.empty()) return path;
    std::string home = GetEnv("HOME");
    if (home.empty())
        if (const passwd* user = getpwuid(getuid())) home = user->pw_dir ? user->pw_dir : "";
    return home + "/.qvarnex/registry.reg";
}

void ReloadRegistry()
{
    RegistryFile& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.lock);
    registry.Forget();
}

}  // namespace qv::sys

LSTATUS RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD, REGSAM, PHKEY phkResult)
{
    if (!phkResult) return ERROR_INVALID_PARAMETER;
    *phkResult = nullptr;
    return WithKey(hKey, lpSubKey, Access::Read, [&](RegistryFile& registry, const QvRegKey& key, bool&) -> LSTATUS {
        if (!registry.store.Find(key.root, key.path)) return ERROR_FILE_NOT_FOUND;
        *phkResult = NewHandle(registry, key);
        return ERROR_SUCCESS;
    });
}

LSTATUS RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD, LPSTR, DWORD, REGSAM, void*, PHKEY phkResult,
                        DWORD* lpdwDisposition)
{
    if (!phkResult || !Storable(lpSubKey)) return ERROR_INVALID_PARAMETER;
    *phkResult = nullptr;
    return WithKey(hKey, lpSubKey, Access::Change,
                   [&](RegistryFile& registry, const QvRegKey& key, bool& changed) -> LSTATUS {
                       registry.store.Create(key.root, key.path, changed);
                       if (lpdwDisposition) *lpdwDisposition = changed ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
                       *phkResult = NewHandle(registry, key);
                       return ERROR_SUCCESS;
                   });
}

LSTATUS RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, DWORD*, DWORD* lpType, BYTE* lpData, DWORD* lpcbData)
{
    if (lpData && !lpcbData) return ERROR_INVALID_PARAMETER;
    return WithKey(hKey, nullptr, Access::Read, [&](RegistryFile& registry, const QvRegKey& key, bool&) -> LSTATUS {
        RegistryKey* found = registry.store.Find(key.root, key.path);
        auto value = found->values.find(lpValueName ? lpValueName : "");
        if (value == found->values.end()) return ERROR_FILE_NOT_FOUND;
        const qv::platform::RegistryValue& stored = value->second;
        const std::string& data = stored.data;
        // A string is handed out with its terminating null, other types as stored.
        DWORD needed = static_cast<DWORD>(data.size() + (stored.type == REG_SZ ? 1 : 0));
        if (lpType) *lpType = stored.type;
        LSTATUS status = ERROR_SUCCESS;
        if (lpData && *lpcbData < needed) status = ERROR_MORE_DATA;
        else if (lpData) std::memcpy(lpData, data.c_str(), needed);
        if (lpcbData) *lpcbData = needed;
        return status;
    });
}

LSTATUS RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData, DWORD cbData)
{
    if (dwType != REG_SZ || (!lpData && cbData > 0)) return ERROR_INVALID_PARAMETER;
    // The stored text ends at the first null within cbData.
    const char* text = reinterpret_cast<const char*>(lpData);
    std::string data(text ? text : "", text ? strnlen(text, cbData) : 0);
    if (!Storable(data.data(), data.size()) || !Storable(lpValueName)) return ERROR_INVALID_PARAMETER;
    return WithKey(hKey, nullptr, Access::Change,
                   [&](RegistryFile& registry, const QvRegKey& key, bool& changed) -> LSTATUS {
                       std::string name = lpValueName ? lpValueName : "";
                       registry.store.Find(key.root, key.path)->values[name] = {name, REG_SZ, data};
                       changed = true;
                       return ERROR_SUCCESS;
                   });
}

// Without a subkey the key's own values and subkeys go, the key stays.
LSTATUS RegDeleteTreeA(HKEY hKey, LPCSTR lpSubKey)
{
    return WithKey(hKey, lpSubKey, Access::Change,
                   [&](RegistryFile& registry, const QvRegKey& key, bool& changed) -> LSTATUS {
                       RegistryKey* found = registry.store.Find(key.root, key.path);
                       if (!found) return ERROR_FILE_NOT_FOUND;
                       bool namesSubkey = lpSubKey && !SplitKeyPath(lpSubKey).empty();
                       if (namesSubkey) {
                           registry.store.Remove(key.root, key.path);
                       } else {
                           found->values.clear();
                           found->subkeys.clear();
                       }
                       changed = true;
                       return ERROR_SUCCESS;
                   });
}

// Deletes a key that has no subkeys.
LSTATUS RegDeleteKeyA(HKEY hKey, LPCSTR lpSubKey)
{
    if (!lpSubKey) return ERROR_INVALID_PARAMETER;
    return WithKey(hKey, lpSubKey, Access::Change,
                   [&](RegistryFile& registry, const QvRegKey& key, bool& changed) -> LSTATUS {
                       RegistryKey* found = registry.store.Find(key.root, key.path);
                       if (!found) return ERROR_FILE_NOT_FOUND;
                       if (!found->subkeys.empty() || key.path.empty()) return ERROR_ACCESS_DENIED;
                       registry.store.Remove(key.root, key.path);
                       changed = true;
                       return ERROR_SUCCESS;
                   });
}

LSTATUS RegCloseKey(HKEY hKey)
{
    if (hKey == HKEY_CLASSES_ROOT || hKey == HKEY_LOCAL_MACHINE) return ERROR_SUCCESS;
    RegistryFile& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.lock);
    if (registry.handles.erase(hKey) == 0) return ERROR_INVALID_HANDLE;
    delete hKey;
    return ERROR_SUCCESS;
}
