#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "qv/simulator/case_document.h"

namespace qv::sim {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// The whole file, or false.
bool ReadWholeFile(const std::string& path, std::string& text)
{
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) return false;
    // Read in place into a buffer of the file's size (grown should the file grow meanwhile).
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    text.resize(ec ? std::size_t{1} << 16 : static_cast<std::size_t>(size) + 1);
    std::size_t used = 0;
    for (;;) {
        used += std::fread(text.data() + used, 1, text.size() - used, file.get());
        if (used < text.size()) break;
        text.resize(text.size() * 2);
    }
    text.resize(used);
    return std::ferror(file.get()) == 0;
}

}  // namespace

ParseResult ParseCaseFile(const std::string& path)
{
    std::string text;
    if (!ReadWholeFile(path, text)) {
        ParseResult failed;
        failed.errors.push_back(path + ":0: cannot read the file");
        return failed;
    }
    return ParseCase(text, path);
}

}  // namespace qv::sim
