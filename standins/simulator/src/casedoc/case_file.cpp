#include <cstdio>
#include <memory>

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
    char buffer[1 << 16];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) text.append(buffer, n);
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
