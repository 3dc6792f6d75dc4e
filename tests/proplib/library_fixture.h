// A started library run on a small problem definition written from the
// databank: light hydrocarbons and water, three option sets, two streams.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "qv/contracts/proplib_api.h"
#include "qv/problem_file/problem_builder.h"

namespace qv::proplib::testing {

// Before each test a problem definition is built from the databank, written to a folder named
// after the test, and given to the library by Start; the test body then calls the entry points of
// that run. TearDown closes the library before the folder is removed. The order of this list gives
// each position in flow, fraction and molar-mass arrays its meaning: index 0 is CH4, index 5 is
// H2O.
inline const std::vector<std::string> kComponents{"CH4", "C2H6", "C3H8", "NC4", "NC5", "H2O"};

class LibraryRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = std::filesystem::temp_directory_path() /
                 ("qv_proplib_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(folder);
        std::string error;
        ASSERT_TRUE(bank.Load(QV_DATA_DIR, error)) << error;
        pdf::CaseDescription d;
        for (const std::string& id : kComponents) d.components.push_back({id, "", {}});
        d.globalOptionSet = "PR";
        d.optionSets = {{"PR", ""}, {"RK-SOAVE", ""}, {"IDEAL", ""}};
        d.henrySets = {"HC-1"};
        d.freeWaterSets = {"W1"};
        d.streams = {{"S1", 300.0, 2e6, {0.4, 0.2, 0.2, 0.1, 0.1, 0.0}},
                     {"FEED2", 250.0, 1e6, {0.0, 0.0, 0.5, 0.5, 0.0, 0.0}}};
        pdf::ProblemDefinition problem;
        ASSERT_TRUE(pdf::BuildProblemDefinition(bank, d, problem, error)) << error;
        pdfPath = (folder / "case.vxpdf").string();
        ASSERT_TRUE(pdf::WriteProblemDefinition(problem, pdfPath, error)) << error;
        ASSERT_EQ(Start(pdfPath), kQvRunStarted);
    }
    void TearDown() override
    {
        // gtest calls TearDown even when an ASSERT stopped SetUp, so this can run without a
        // started library.
        CLOSEPDF();
        std::filesystem::remove_all(folder);
    }
    QvInt Start(const std::string& path)
    {
        QvInt status = 99, version = 38;
        const std::string work = folder.string() + "/";
        CALLSETJMP("case", path.c_str(), work.c_str(), &status, CALLTERM, CALLABORT, nullptr, &version);
        return status;
    }

    std::filesystem::path folder;
    std::string pdfPath;
    pdf::Databank bank;
    // Must equal kComponents.size(); indices and the flows of d.streams hold one entry per
    // component and change with it.
    const QvInt n = 6;
    const QvInt fixed = 1;
    QvInt indices[6] = {0, 0, 0, 0, 0, 0};
};

}  // namespace qv::proplib::testing
