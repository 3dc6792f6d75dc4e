// The small file tests of the calculations: whether a file can be used, is held
// by another program, or may be written.
#include "qv/tree/file_tests.h"

#include "qv/platform/system.h"

namespace qv {

bool FileUsable(const std::string& path, bool filesOnly)
{
    if (path.empty() || !sys::PathExists(path)) return false;
    if (sys::IsFolder(path)) return !filesOnly;
    return sys::FileSize(path) > 0;
}

bool FileInUse(const std::string& path) { return sys::TryOpenExclusiveRead(path) == sys::OpenResult::SharingViolation; }

bool FileWritable(const std::string& path) { return sys::TryOpenWrite(path) != sys::OpenResult::AccessDenied; }

}  // namespace qv
