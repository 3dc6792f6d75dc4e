/*
 * Makes randomly named folders and overrides environment variables, each undone by its object's
 * destructor. TempFolderTest keeps its folder in an optional that SetUp fills and TearDown
 * empties.
 */
#include "support/temp_folder.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <random>

namespace qv::test {

namespace {

void SetVariable(const std::string& name, const char* value)
{
#ifdef _WIN32
    _putenv_s(name.c_str(), value ? value : "");  // an empty value removes it
#else
    if (value) setenv(name.c_str(), value, 1);
    else unsetenv(name.c_str());
#endif
}

}  // namespace

TempFolder::TempFolder(const std::string& prefix)
{
    // A new folder of a random name: creating it fails when the name is taken.
    std::random_device seed;
    std::mt19937_64 random(seed());
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    // A name taken by another folder makes create_directory return false without an error, so the
    // loop tries a new one; an error ends it with path_ empty.
    for (int attempt = 0; attempt < 100 && !error && path_.empty(); ++attempt) {
        const std::filesystem::path candidate = base / (prefix + "-" + std::to_string(random() % 1000000000));
        if (std::filesystem::create_directory(candidate, error)) path_ = candidate.string();
    }
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

EnvironmentOverride::EnvironmentOverride(std::string name, const std::string& value) : name_(std::move(name))
{
    // A variable that was not set leaves saved_ without a value, which tells the destructor to
    // remove it.
    if (const char* old = std::getenv(name_.c_str())) saved_ = old;
    SetVariable(name_, value.c_str());
}

EnvironmentOverride::~EnvironmentOverride() { SetVariable(name_, saved_ ? saved_->c_str() : nullptr); }

void TempFolderTest::SetUp()
{
    temp_.emplace();
    folder = temp_->path();
    ASSERT_FALSE(folder.empty()) << "no temporary folder";
}

void TempFolderTest::TearDown() { temp_.reset(); }

}  // namespace qv::test
