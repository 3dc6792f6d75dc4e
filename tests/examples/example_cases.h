// The staged qvarnex program run on the example cases the way a user runs it:
// installed into a registry file of the test's own folder, which is also its
// temporary folder (and so holds its own error log).
#pragma once

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace qv::examples {

using Json = nlohmann::json;

// Full path of the example case NAME (without its ".vxw").
std::string ExampleCase(const std::string& name);

// The object whose "name" is `name` in a list of the flowsheet JSON; null when absent.
const Json* Named(const Json& list, const std::string& name);

// The "name" of every object of a list, in order.
std::vector<std::string> Names(const Json& list);

class StagedProgramTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the program with `arguments` and `input` on stdin; keeps stdout in
    // `output` and returns the exit status.
    int Run(const std::string& arguments, const std::string& input = {});
    // `qvarnex extract` of the example case NAME: its flowsheet JSON, which must
    // have come with exit status 0.
    void Extract(const std::string& name, Json& flowsheet);

    std::string folder, registry, output;
};

// A fixture that extracts one example case before each test.
class ExampleTest : public StagedProgramTest {
protected:
    explicit ExampleTest(std::string name) : name_(std::move(name)) {}
    void SetUp() override
    {
        StagedProgramTest::SetUp();
        if (!IsSkipped() && !HasFatalFailure()) Extract(name_, flowsheet);
    }

    Json flowsheet;

private:
    std::string name_;
};

}  // namespace qv::examples
