/*
 * Chooses the run's folder, makes it the process's temporary folder and, if it was freshly made
 * here, deletes it in the destructor. A folder that cannot be made or set leaves path_ empty and
 * the reason in error_, so callers check those after construction. The object must exist before
 * code that asks for the temporary folder.
 */
#include "run_folder.h"

#include <filesystem>
#include <random>

#include "qv/platform/system.h"

namespace qvclient {
namespace {

namespace fs = std::filesystem;

// A new folder "qvarnex-XXXXXXXX" under the system's temporary folder.
std::string MakeFreshFolder(std::string& error)
{
    const fs::path parent = qv::sys::TempPath();
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        char name[32];
        // The mask leaves 32 bits, so the name has exactly eight hex digits: 255 gives
        // qvarnex-000000ff.
        std::snprintf(name, sizeof name, "qvarnex-%08llx", static_cast<unsigned long long>(random() & 0xffffffffu));
        std::error_code code;
        // An existing folder makes create_directory return false without an error code, and only
        // then is another name drawn; a real error ends the loop at once.
        if (fs::create_directory(parent / name, code)) return (parent / name).string();
        if (code) {
            error = "cannot make a folder in " + parent.string() + ": " + code.message();
            return {};
        }
    }
    error = "cannot make a fresh folder in " + parent.string();
    return {};
}

}  // namespace

RunFolder::RunFolder(const std::string& chosen)
{
    std::string folder;
    if (chosen.empty()) {
        folder = MakeFreshFolder(error_);
        owned_ = !folder.empty();
    } else {
        std::error_code code;
        folder = fs::absolute(chosen, code).string();
        fs::create_directories(folder, code);
        if (code || !fs::is_directory(folder, code)) {
            error_ = "cannot use " + chosen + " as the log folder" + (code ? ": " + code.message() : std::string());
            folder.clear();
        }
    }
    if (!folder.empty() && !qv::sys::SetTempPath(folder)) {
        error_ = "cannot make " + folder + " the temporary folder";
        folder.clear();
    }
    path_ = folder;
}

RunFolder::~RunFolder()
{
    if (!owned_) return;
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

}  // namespace qvclient
