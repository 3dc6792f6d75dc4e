// Temporary folders and environment settings that last as long as a test.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace qv::test {

// A fresh folder under the system's temporary folder, removed with everything
// in it when the object goes.
class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "qvtest");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Empty when the folder could not be made.
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Sets an environment variable while the object lives, then gives it back its
// former value or removes it again.
class EnvironmentOverride {
public:
    EnvironmentOverride(std::string name, const std::string& value);
    ~EnvironmentOverride();
    EnvironmentOverride(const EnvironmentOverride&) = delete;
    EnvironmentOverride& operator=(const EnvironmentOverride&) = delete;

private:
    std::string name_;
    std::optional<std::string> saved_;
};

// A fixture whose every test has its own fresh `folder`.
class TempFolderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string folder;

private:
    std::optional<TempFolder> temp_;
};

}  // namespace qv::test
