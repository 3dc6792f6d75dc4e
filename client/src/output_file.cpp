/*
 * Tests early whether a file or folder can be written, and later writes the file whole. The
 * constructor opens the path for appending and notes whether that made a new file; a successful
 * Write clears the note, and otherwise the destructor removes the file.
 */
#include "output_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

namespace qvclient {
namespace {

std::string Reason(const std::string& path) { return "cannot write " + path + ": " + std::strerror(errno); }

}  // namespace

OutputFile::OutputFile(std::string path) : path_(std::move(path))
{
    std::error_code ignored;
    // Asked before the open below, because "ab" creates a missing file and the answer would then
    // be true.
    const bool existed = std::filesystem::exists(path_, ignored);
    // Appending tries the file without losing what an existing one holds.
    errno = 0;
    FILE* file = std::fopen(path_.c_str(), "ab");
    if (!file) {
        problem_ = Reason(path_);
        return;
    }
    std::fclose(file);
    created_ = !existed;
}

OutputFile::~OutputFile()
{
    if (!created_) return;
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
}

bool OutputFile::Write(const std::string& text)
{
    errno = 0;
    FILE* file = std::fopen(path_.c_str(), "wb");
    bool ok = file && std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // Buffered text may go out only at the close, so a failing close counts as a failed write.
    if (file && std::fclose(file) != 0) ok = false;
    if (!ok) {
        // created_ keeps its value here, so a file the constructor made is still removed at the
        // end.
        problem_ = Reason(path_);
        return false;
    }
    created_ = false;
    return true;
}

}  // namespace qvclient

namespace qvclient {

std::string CannotWriteInto(const std::string& folder)
{
    // A file of a name no one else uses, made and removed again.
    const std::string probe = (std::filesystem::path(folder.empty() ? "." : folder) /
                               ("qvarnex-probe-" + std::to_string(std::random_device()())))
                                  .string();
    errno = 0;
    FILE* file = std::fopen(probe.c_str(), "wb");
    if (!file) return "cannot write into " + folder + ": " + std::strerror(errno);
    std::fclose(file);
    std::remove(probe.c_str());
    return {};
}

}  // namespace qvclient
