/*
 * Unpacks a zipped case into a fresh temporary folder and reports the path of its main file. All
 * entry names are checked and the one top-level case is chosen before the first entry is written.
 * The archive handle closes itself, and a failed unpack takes its folder with it.
 */
#include "com/case_archive.h"

#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "qv/platform/ascii.h"
#include "qv/platform/system.h"

#ifndef QV_SIM_NO_ZIP
#include <stdlib.h>
#include <zip.h>
#endif

namespace qv::sim {

#ifdef QV_SIM_NO_ZIP

// Without zip support the folder and case path stay untouched and only the error is set.
bool UnpackCaseArchive(const std::string& archive, std::string&, std::string&, std::string& error)
{
    error = archive + ":0: compressed cases (.vxwz) are not supported in this build";
    return false;
}

#else

namespace {

// An entry name that would land outside the unpack folder: absolute, with a
// drive letter, or with a ".." part.
bool EscapesFolder(const std::string& name)
{
    if (name.empty() || name[0] == '/' || name[0] == '\\') return true;
    // A colon in second place refuses "C:x" as well as "C:\x".
    if (name.size() > 1 && name[1] == ':') return true;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos) end = name.size();
        // Whole parts are compared: "a/../b" has the part ".." and is refused, while "a..b" is a
        // single part and passes.
        if (name.compare(start, end - start, "..") == 0) return true;
        start = end + 1;
    }
    return false;
}

bool IsTopLevelCase(const std::string& name)
{
    // More than four characters are required so that a bare ".vxw" does not count as a case.
    if (name.find_first_of("/\\") != std::string::npos || name.size() <= 4) return false;
    return EndsWithNoCase(name, ".vxw");
}

class ZipReader {
public:
    explicit ZipReader(const std::string& path)
    {
        int code = 0;
        archive_ = zip_open(path.c_str(), ZIP_RDONLY, &code);
    }
    ~ZipReader()
    {
        // The archive is only read, so it is discarded and not closed with a write. A failed open
        // leaves null, which the caller must test through get().
        if (archive_) zip_discard(archive_);
    }
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;
    zip_t* get() const { return archive_; }

private:
    zip_t* archive_ = nullptr;
};

bool ExtractEntry(zip_t* archive, zip_uint64_t index, const std::filesystem::path& target)
{
    zip_file_t* entry = zip_fopen_index(archive, index, 0);
    if (!entry) return false;
    std::error_code ec;
    // An archive may list a file without an entry for its folder, so the folder is made here. An
    // error shows up when the file cannot be opened.
    std::filesystem::create_directories(target.parent_path(), ec);
    std::ofstream out(target, std::ios::binary);
    std::vector<char> buffer(64 * 1024);
    zip_int64_t n = 0;
    while (out && (n = zip_fread(entry, buffer.data(), buffer.size())) > 0) out.write(buffer.data(), n);
    zip_fclose(entry);
    // A count of 0 is the end of the entry and a negative one a read error. The stream is tested
    // too, since a failed open skips the loop with the count still 0.
    return n == 0 && static_cast<bool>(out);
}

bool Unpack(zip_t* archive, const std::string& label, const std::string& folder, std::string& casePath,
            std::string& error)
{
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    std::vector<std::string> names;
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* raw = zip_get_name(archive, static_cast<zip_uint64_t>(i), 0);
        // An entry without a readable name becomes empty, which the check below refuses. Each
        // entry is added, so a position in the list is also its index in the archive.
        names.emplace_back(raw ? raw : "");
        if (EscapesFolder(names.back())) {
            error = label + ":0: archive entry '" + names.back() + "' lies outside the working folder; refused";
            return false;
        }
    }
    std::string caseName;
    for (const std::string& name : names) {
        if (!IsTopLevelCase(name)) continue;
        if (!caseName.empty()) {
            error = label + ":0: the archive holds more than one .vxw at its top level";
            return false;
        }
        caseName = name;
    }
    if (caseName.empty()) {
        error = label + ":0: the archive holds no .vxw at its top level";
        return false;
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::filesystem::path target = std::filesystem::path(folder) / names[i];
        std::error_code ec;
        // A trailing slash marks a folder entry. The error code decides, because
        // create_directories also returns false when the folder already exists.
        const bool ok = names[i].back() == '/' ? (std::filesystem::create_directories(target, ec), !ec)
                                               : ExtractEntry(archive, i, target);
        if (!ok) {
            error = label + ":0: cannot unpack '" + names[i] + "'";
            return false;
        }
    }
    casePath = (std::filesystem::path(folder) / caseName).string();
    return true;
}

}  // namespace

bool UnpackCaseArchive(const std::string& archive, std::string& folder, std::string& casePath, std::string& error)
{
    ZipReader zip(archive);
    if (!zip.get()) {
        error = archive + ":0: not a readable zip archive";
        return false;
    }
    std::string pattern = qv::sys::TempPath() + "vxwnsim-XXXXXX";
    // mkdtemp replaces the X characters in place and creates the folder, so the string then holds
    // the real path.
    if (!mkdtemp(pattern.data())) {
        error = archive + ":0: cannot create a working folder under " + qv::sys::TempPath();
        return false;
    }
    folder = pattern;
    if (Unpack(zip.get(), archive, folder, casePath, error)) return true;
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    // Cleared so that the caller does not take the removed folder for one it still has to delete.
    folder.clear();
    return false;
}

#endif

}  // namespace qv::sim
