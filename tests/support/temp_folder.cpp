#include "support/temp_folder.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>

namespace qv::test {

TempFolder::TempFolder(const std::string& prefix)
{
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (mkdtemp(pattern.data())) path_ = pattern;
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

EnvironmentOverride::EnvironmentOverride(std::string name, const std::string& value) : name_(std::move(name))
{
    if (const char* old = std::getenv(name_.c_str())) saved_ = old;
    setenv(name_.c_str(), value.c_str(), 1);
}

EnvironmentOverride::~EnvironmentOverride()
{
    if (saved_) setenv(name_.c_str(), saved_->c_str(), 1);
    else unsetenv(name_.c_str());
}

void TempFolderTest::SetUp()
{
    temp_.emplace();
    folder = temp_->path();
    ASSERT_FALSE(folder.empty()) << "no temporary folder";
}

void TempFolderTest::TearDown() { temp_.reset(); }

}  // namespace qv::test
