// The problem definition file: written from a case document, read back by the
// library, and refused when malformed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "qv/problem_file/problem_definition.h"

#ifdef QV_WITH_SIMULATOR
#include "problem_file.h"
#endif

namespace qv::pdf {
namespace {

// The text file that carries a problem to the library is tested from both ends. A definition
// filled in memory is written and read back, faulty texts must be refused with a message that
// names the fault, and, when the simulator is built in, a parsed case document is exported and the
// resulting file read. Each test uses its own fixed file name in the system's temporary folder.
std::string TempPath(const char* name) { return (std::filesystem::temp_directory_path() / name).string(); }

TEST(ProblemFile, WriteThenReadKeepsEveryValueAndQuotedName)
{
    ProblemDefinition p;
    p.globalOptionSet = "MY SET";
    // The id holds a blank and quotes, so it comes back whole only if the file marks where a name
    // ends. The sum 0.1 + 0.2 is 0.30000000000000004, which needs 17 significant digits; written
    // with 16 it would be read back as 0.3.
    ComponentRecord c{
        "N-BUTANE \"X\"", "NC4", {{"MW", 58.1222}, {"Tc", 425.125}, {"Pc", 3796000.0}, {"omega", 0.1 + 0.2}}, {}};
    // After the equation number come the coefficients; the fourth, 9.4509e-06, is the d compared
    // below and tests a small value with an exponent.
    c.correlations.push_back({"VaporPressure", 101, 66.343, -4363.2, -7.046, 9.4509e-06, 2.0, 134.86, 425.12, 425.125});
    p.components = {c};
    p.optionSets = {{"MY SET", "SRK"}};
    p.streams = {{"H1.S1", 300.5, 1.5e5, {0.125}}};
    const std::string path = TempPath("qv_pdf_roundtrip.vxpdf");
    std::string error;
    ASSERT_TRUE(WriteProblemDefinition(p, path, error)) << error;
    ProblemDefinition back;
    ASSERT_EQ(ReadProblemDefinition(path, back, error), ReadResult::Ok) << error;
    ASSERT_EQ(back.components.size(), 1u);
    EXPECT_EQ(back.components[0].id, c.id);
    EXPECT_EQ(back.components[0].Constant("omega"), 0.1 + 0.2);  // exact round trip
    EXPECT_EQ(back.components[0].correlations[0].d, 9.4509e-06);
    EXPECT_EQ(back.globalOptionSet, "MY SET");
    EXPECT_EQ(back.optionSets[0].method, "SRK");
    EXPECT_EQ(back.streams[0].id, "H1.S1");
    EXPECT_EQ(back.streams[0].moleFlows[0], 0.125);
    std::filesystem::remove(path);
}

TEST(ProblemFile, MalformedFilesNameTheirLine)
{
    // The fault is a part of the expected message, not the whole of it.
    struct Case {
        const char* text;
        const char* fault;
    };
    // Each text should fail at one place only. In the row with flow B, component A has all its
    // constants, so the reader gets past it to the unknown name. In the last row 1e20 is a valid
    // number but not a valid equation number, hence the different message.
    for (const Case& c :
         {Case{"% qvpdf 1\nbogus\n", "line 2"},
          {"% qvpdf 1\ncomponent A A\nconst MW x\nend\n", "bad number x"},
          {"% qvpdf 1\noption-set S NRTL2\n", "unknown property method"},
          {"% qvpdf 1\ncomponent A A\nconst MW 1\nconst Tc 1\nconst Pc 1\nconst omega 0\nend\n"
           "stream S 300 1e5\nflow B 1\nend\n",
           "unknown component B"},
          {"% qvpdf 1\n", "no components"},
          // 1e20 converted to an int is undefined: refused as no equation number.
          {"% qvpdf 1\ncomponent A A\ncorr VaporPressure 1e20 1 2 3 4 5 100 200 300\nend\n",
           "bad number 1e20 (an equation number)"},
          {"% qvpdf 1\ncomponent A A\ncorr VaporPressure 101.5 1 2 3 4 5 100 200 300\nend\n", "bad number 101.5"},
          {"% qvpdf 1\ncomponent A A\nconst MW 1\nconst Tc 1\nconst Pc 1\nconst omega 0\n"
           "const cpig_eq 1e20\nend\n",
           "cpig_eq is not an equation number"}}) {
        SCOPED_TRACE(c.text);
        const std::string path = TempPath("qv_pdf_bad.vxpdf");
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before it is read. A named stream could still hold the text in its buffer.
        std::ofstream(path) << c.text;
        ProblemDefinition p;
        std::string error;
        EXPECT_EQ(ReadProblemDefinition(path, p, error), ReadResult::Malformed);
        EXPECT_NE(error.find(c.fault), std::string::npos) << error;
    }
}

#ifdef QV_WITH_SIMULATOR
TEST(ProblemFileExport, CaseComponentsOptionSetsKijAndStreamsReachTheFile)
{
    // The TYPE lines list WATER, C1 and CO2 in this order, and the indices 0, 1 and 2 below rely
    // on it. S1 is given by mass and S3 by moles, so both ways to a mole flow are covered.
    const char* text = R"(% qvcase 1
Data\Components\Specifications\Input\TYPE\WATER = "CONV"
Data\Components\Specifications\Input\TYPE\C1 = "CONV"
Data\Components\Specifications\Input\TYPE\CO2 = "CONV"
Data\Components\Specifications\Input\DBNAME\C1 = "methane"
Data\Components\Specifications\Input\CONST\C1\Tc = 190.564
Data\Properties\Specifications\Input\OPSETNAME = "RK-SOAVE"
Data\Properties\Specifications\Input\GOPSETNAME\1 = "RK-SOAVE"
Data\Properties\Specifications\Input\GOPSETNAME\2 = "GAS"
Data\Properties\Specifications\Input\METHOD\GAS = "IDEAL"
Data\Properties\Specifications\Input\GFREE_WATER\1 = "W1"
Data\Properties\Specifications\Input\KIJ\[C1,CO2] = 0.05
Data\Streams\S1 @type=MATERIAL
Data\Streams\S1\Output\STR_MAIN\TEMP\MIXED = 300.0
Data\Streams\S1\Output\STR_MAIN\PRES\MIXED = 101325.0
Data\Streams\S1\Output\STR_MAIN\MASSFLMX\MIXED = 2.0
Data\Streams\S1\Output\STR_MAIN\MASSFRAC\MIXED\WATER = 0.5
Data\Streams\S1\Output\STR_MAIN\MASSFRAC\MIXED\C1 = 0.5
Data\Streams\S2 @type=MATERIAL
Data\Streams\S2\Output\STR_MAIN\TEMP\MIXED = 300.0
Data\Blocks\H1 @type=HIERARCHY
Data\Blocks\H1\Data\Streams\S3 @type=MATERIAL
Data\Blocks\H1\Data\Streams\S3\Output\STR_MAIN\TEMP\MIXED = 280.0
Data\Blocks\H1\Data\Streams\S3\Output\STR_MAIN\PRES\MIXED = 2e5
Data\Blocks\H1\Data\Streams\S3\Output\STR_MAIN\MOLEFLOW\MIXED\CO2 = 0.25
)";
    sim::ParseResult parsed = sim::ParseCase(text, "case.vxw");
    ASSERT_TRUE(parsed.ok()) << parsed.ErrorText();
    // The export call takes no data folder, so the databank's place is given through the
    // environment. The setting stays for the rest of the process.
    setenv("QVARNEX_DATA", QV_DATA_DIR, 1);
    const std::string path = TempPath("qv_pdf_export.vxpdf");
    std::string error;
    ASSERT_TRUE(sim::WriteProblemDefinitionFile(*parsed.document, path, error)) << error;
    ProblemDefinition p;
    ASSERT_EQ(ReadProblemDefinition(path, p, error), ReadResult::Ok) << error;
    ASSERT_EQ(p.components.size(), 3u);
    // WATER has no DBNAME line and is found by its own id, while C1 is found through the name
    // methane.
    EXPECT_EQ(p.components[0].databankId, "H2O");
    EXPECT_EQ(p.components[1].databankId, "CH4");
    EXPECT_EQ(p.components[1].Constant("Tc"), 190.564);
    EXPECT_EQ(p.globalOptionSet, "RK-SOAVE");
    ASSERT_EQ(p.optionSets.size(), 2u);
    // RK-SOAVE has no METHOD line, so its method follows from its name; GAS takes the method its
    // line states.
    EXPECT_EQ(p.optionSets[0].method, "SRK");
    EXPECT_EQ(p.optionSets[1].method, "IDEAL");
    EXPECT_EQ(p.freeWaterSets, std::vector<std::string>{"W1"});
    // The file must hold both the pair the case sets and a databank pair the case never mentions.
    // Pairs carry the ids of the case, such as WATER, not H2O. Their place in the list does not
    // matter, but the order within a pair does.
    bool caseKij = false, databankKij = false;
    for (const KijRecord& k : p.kij) {
        caseKij = caseKij || (k.first == "C1" && k.second == "CO2" && k.value == 0.05);
        databankKij = databankKij || (k.first == "WATER" && k.second == "CO2" && k.value == 0.0952);
    }
    EXPECT_TRUE(caseKij);
    EXPECT_TRUE(databankKij);
    ASSERT_EQ(p.streams.size(), 2u);  // S2 has no pressure or composition
    // Half of the mass flow of 2.0 is water, so 1.0 divided by the molar mass of about 18 gives a
    // mole flow near 0.056.
    EXPECT_NEAR(p.streams[0].moleFlows[0], 1.0 / p.components[0].Constant("MW"), 1e-15);
    EXPECT_EQ(p.streams[1].id, "H1.S3");  // inside a hierarchy block, by its dotted id
    EXPECT_EQ(p.streams[1].moleFlows[2], 0.25);

    sim::ParseResult unknown = sim::ParseCase(
        "% qvcase 1\nData\\Components\\Specifications\\Input\\TYPE\\UNOBTAINIUM = \"CONV\"\n", "bad.vxw");
    // Parsing accepts an unknown component name; only the export, which needs its databank record,
    // refuses it.
    ASSERT_TRUE(unknown.ok());
    EXPECT_FALSE(sim::WriteProblemDefinitionFile(*unknown.document, path, error));
    EXPECT_NE(error.find("UNOBTAINIUM"), std::string::npos) << error;
    std::filesystem::remove(path);
}
#endif

}  // namespace
}  // namespace qv::pdf
