#include <fstream>
#include <sstream>

#include "qv/simulator/case_document.h"

namespace qv::sim {

ParseResult ParseCaseFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    if (!in || in.bad()) {
        ParseResult failed;
        failed.errors.push_back(path + ":0: cannot read the file");
        return failed;
    }
    return ParseCase(text.view(), path);
}

}  // namespace qv::sim
