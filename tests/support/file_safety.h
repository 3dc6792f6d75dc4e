// The file-safety check of every run of the staged program: the files of the
// test's folder (with everything below it) and of each folder holding a file
// the run names are recorded before the run (name, size, content hash) and
// compared after it. Only the files docs/file-safety.md says the program
// creates may appear or change; nothing else may change, and nothing may
// vanish.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace qv::test {

struct FileRecord {
    std::uintmax_t size = 0;
    std::uint64_t hash = 0;
    bool operator==(const FileRecord&) const = default;
};

class FileSafety {
public:
    // Records `folder` (recursively) and the folders of the existing files that
    // the command line (relative to `folder`) and the input name.
    FileSafety(const std::string& folder, const std::string& arguments, const std::string& input);
    // Each difference the documents do not allow, one line each.
    std::vector<std::string> Violations() const;

private:
    std::map<std::string, FileRecord> Record() const;
    bool NamedByTheRun(const std::string& path) const;
    bool CopyOfANamedFile(const std::string& path, const FileRecord& record) const;

    std::vector<std::pair<std::string, bool>> folders_;  // folder, recursively
    std::vector<std::string> named_;                     // paths the run names
    std::map<std::string, FileRecord> before_;
};

}  // namespace qv::test
