// The example cases extracted by the staged qvarnex program the way a user
// extracts them, and readers of the flowsheet JSON it writes.
#pragma once

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "support/staged_program.h"

namespace qv::examples {

using Json = nlohmann::json;

// Full path of the example case NAME: its path below examples/ without ".vxw"
// ("flowsheet/compressor").
std::string ExampleCase(const std::string& name);

// NAME as a test name: every character but letters and digits made "_".
std::string TestNameOf(std::string name);

// The object whose "name" is `name` in a list of the flowsheet JSON; null when absent.
const Json* Named(const Json& list, const std::string& name);

// The "name" of every object of a list, in order.
std::vector<std::string> Names(const Json& list);

// Column `number` of a column block; null when absent.
const Json* ColumnOf(const Json& block, int number);

// Every stage stream of a column block as "STREAM ROLE column/stage", in order.
std::vector<std::string> StageStreams(const Json& block);

class ExampleProgramTest : public test::StagedProgramTest {
protected:
    // `qvarnex extract` of the example case NAME: its flowsheet JSON, which must
    // have come with exit status 0.
    void Extract(const std::string& name, Json& flowsheet);
};

// A fixture that extracts one example case before each test.
class ExampleTest : public ExampleProgramTest {
protected:
    explicit ExampleTest(std::string name) : name_(std::move(name)) {}
    void SetUp() override
    {
        ExampleProgramTest::SetUp();
        if (!IsSkipped() && !HasFatalFailure()) Extract(name_, flowsheet);
    }

    Json flowsheet;

private:
    std::string name_;
};

}  // namespace qv::examples
