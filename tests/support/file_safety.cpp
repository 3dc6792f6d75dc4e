#include "support/file_safety.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>

namespace qv::test {
namespace {

namespace fs = std::filesystem;

// What the program may create or rewrite (docs/file-safety.md), by file name,
// ignoring case as the system does (the Windows build writes "plant.VXPDF").
const std::regex kRunFiles(
    R"(QVERROR\.LOG|.*\.vxpdf|.*\.psf|.*\.(his|rep|trm|for)|.*\.reg|.*\.reg\.(lock|bak)|input\.jsonl|stdout\.txt|stderr\.txt)",
    std::regex::icase);

std::uint64_t HashOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
    char buffer[65536];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        for (std::streamsize i = 0; i < in.gcount(); ++i) {
            hash ^= static_cast<unsigned char>(buffer[i]);
            hash *= 1099511628211ull;
        }
        if (!in) break;
    }
    return hash;
}

// The paths a run names: each word of the command line (relative ones in the
// run's folder) and each absolute path in the input.
std::vector<std::string> NamedPaths(const std::string& folder, const std::string& arguments, const std::string& input)
{
    std::vector<std::string> paths;
    auto add = [&](const std::string& word) {
        if (word.empty() || word[0] == '-') return;
        const fs::path path = word[0] == '/' ? fs::path(word) : fs::path(folder) / word;
        paths.push_back(path.lexically_normal().string());
    };
    static const std::regex word(R"([^\s=]+)"), absolute(R"((/[^\s"',]+))");
    for (std::sregex_iterator it(arguments.begin(), arguments.end(), word), end; it != end; ++it) add(it->str());
    for (std::sregex_iterator it(input.begin(), input.end(), absolute), end; it != end; ++it) add((*it)[1].str());
    return paths;
}

}  // namespace

FileSafety::FileSafety(const std::string& folder, const std::string& arguments, const std::string& input)
{
    folders_.emplace_back(fs::path(folder).lexically_normal().string(), true);
    named_ = NamedPaths(folders_[0].first, arguments, input);
    for (const std::string& path : named_) {
        std::error_code error;
        if (!fs::is_regular_file(path, error)) continue;
        const std::string parent = fs::path(path).parent_path().string();
        const bool known = std::any_of(folders_.begin(), folders_.end(), [&](const auto& f) {
            return parent == f.first || (f.second && parent.rfind(f.first + "/", 0) == 0);
        });
        if (!known) folders_.emplace_back(parent, false);
    }
    before_ = Record();
}

// An output the run names: the path itself, or a file or folder it is the
// start of ("--svg curves" writes curves-composites.svg, "--tables t" t/streams.csv).
bool FileSafety::NamedByTheRun(const std::string& path) const
{
    return std::any_of(named_.begin(), named_.end(), [&](const std::string& named) {
        return named != folders_[0].first && path.rfind(named, 0) == 0;
    });
}

// The working copy of a case the run names (the exchanger design client's copy).
bool FileSafety::CopyOfANamedFile(const std::string& path, const FileRecord& record) const
{
    return std::any_of(named_.begin(), named_.end(), [&](const std::string& named) {
        const auto original = before_.find(named);
        return original != before_.end() && original->second == record &&
               fs::path(named).filename() == fs::path(path).filename();
    });
}

std::map<std::string, FileRecord> FileSafety::Record() const
{
    std::map<std::string, FileRecord> files;
    auto add = [&](const fs::directory_entry& entry) {
        std::error_code error;
        if (!entry.is_regular_file(error)) return;
        files[entry.path().string()] = {entry.file_size(error), HashOf(entry.path())};
    };
    for (const auto& [folder, recursive] : folders_) {
        std::error_code error;
        if (recursive)
            for (const auto& entry : fs::recursive_directory_iterator(folder, error)) add(entry);
        else
            for (const auto& entry : fs::directory_iterator(folder, error)) add(entry);
    }
    return files;
}

std::vector<std::string> FileSafety::Violations() const
{
    const std::map<std::string, FileRecord> after = Record();
    std::vector<std::string> violations;
    for (const auto& [path, record] : before_) {
        const auto now = after.find(path);
        const bool runFile = std::regex_match(fs::path(path).filename().string(), kRunFiles);
        if (now == after.end()) violations.push_back("vanished: " + path);
        else if (!(now->second == record) && !runFile) violations.push_back("changed: " + path);
    }
    for (const auto& [path, record] : after) {
        if (before_.count(path) || std::regex_match(fs::path(path).filename().string(), kRunFiles)) continue;
        if (!NamedByTheRun(path) && !CopyOfANamedFile(path, record)) violations.push_back("appeared: " + path);
    }
    return violations;
}

}  // namespace qv::test
