// Property options: what blocks, exchanger sides and streams report, valid
// phases and the phase settings they give, options imposed for the next
// calculation, what a calculation hands to the library, and the option lists.
#include "props_test_support.h"

namespace qv::test {
namespace {

// Checks how property options are read from a case, how they are imposed, and what then reaches a
// scripted library. Each test opens a case text and either asks for options through Block or
// Stream, which pass the outputs of one interface call through Read into a plain struct, or runs a
// calculation and looks at the last entry of fake->options and fake->flashCalls. Imposed options
// last for a single calculation, so Impose has to come before each calculation that should use
// them. Log lines are part of the expected result, because a fallback to the global options shows
// up there.
struct Options {
    // The starting values differ from the results the tests expect, so an output the call never
    // wrote cannot pass for a reported one.
    HRESULT hr = E_UNEXPECTED;
    std::string opset, henry, chemistry, freeWater, validPhases;
    LONG trueComp = -1, solubility = -1;
};

// The six option items of a block under `prefix` names (ordinary or H/C side).
std::string OptionItems(const std::string& block, const std::string& names, const std::string& values)
{
    // Names and values are paired by position, so both strings need six comma-separated fields,
    // and a field may be empty. With fewer, the scan would wrap round and repeat the first field.
    std::string lines;
    std::size_t n = 0, v = 0;
    for (int i = 0; i < 6; ++i) {
        // For the last field find gives npos. The huge count makes substr stop at the end of the
        // string, and npos + 1 wraps to 0 just as the loop ends.
        const std::size_t ne = names.find(',', n), ve = values.find(',', v);
        lines += "Data\\Blocks\\" + block + "\\Input\\" + names.substr(n, ne - n) + " = \"" + values.substr(v, ve - v) +
                 "\"\n";
        n = ne + 1;
        v = ve + 1;
    }
    return lines;
}

// The three name lists keep the same order: option set, Henry components, chemistry, free water,
// solubility, true components. One value string can therefore be used with any of them.
const std::string kOrdinary = "OPSETNAME,HENRY_COMPS,CHEMISTRY,FRWATEROPSET,SOLU_WATER,TRUE_COMPS";
const std::string kHot = "HOPSET,HHENRY_COMPS,HCHEMISTRY,HFREE_WATER,HSOLU_WATER,HTRUE_COMPS";
const std::string kCold = "COPSET,CHENRY_COMPS,CCHEMISTRY,CFREE_WATER,CSOLU_WATER,CTRUE_COMPS";

std::string OptionCase()
{
    // The gaps and the letter case here are deliberate. B2 has only an option set, XN has no Henry
    // group, S6 has no ports, and X1 names its streams s3 and s8 in lower case while the streams
    // are S3 and S8.
    return "Data\\Blocks\\B1 @type=HEATER\n" + OptionItems("B1", kOrdinary, "PR,HC-1,CH-1,FW,2,yes") +
           "Data\\Blocks\\B1\\Input\\NPHASE = 2\n"
           "Data\\Blocks\\B1\\Input\\BLKOPFREWAT = \"YES\"\n"
           "Data\\Blocks\\B2 @type=HEATER\n"
           "Data\\Blocks\\B2\\Input\\OPSETNAME = \"PR\"\n"
           "Data\\Blocks\\X1 @type=xchg\n" +
           OptionItems("X1", kHot, "HOT-PR,HH,HC,HW,1,NO") + OptionItems("X1", kCold, "COLD-PR,CH,CC,CW,4,YES") +
           "Data\\Blocks\\X1\\Input\\BLKOPFREWAT = \"NO\"\n"
           "Data\\Blocks\\X1\\Ports\\H(IN)\\s3\n"
           "Data\\Blocks\\X1\\Ports\\C(OUT)\\s8\n"
           "Data\\Blocks\\X1\\Ports\\C(IN)\\S2\n"
           "Data\\Blocks\\XN @type=XCHGN\n"
           "Data\\Blocks\\XN\\Input\\SOPSETNAME\\S4 = \"N-PR\"\n"
           "Data\\Blocks\\XN\\Input\\SCHEMISTRY\\S4 = \"N-CH\"\n"
           "Data\\Blocks\\XN\\Input\\SSOLU_WATER\\S4 = \"1\"\n"
           "Data\\Streams\\S1\\Ports\\DEST\\B1\n"
           "Data\\Streams\\S1\\Input\\NPHASE\\MIXED = \"2\"\n"
           "Data\\Streams\\S1\\Output\\STR_MAIN\\MOLEFLOW\\MIXED\\CH4 = 0.01\n"
           "Data\\Streams\\S1\\Output\\STR_MAIN\\MOLEFLOW\\MIXED\\C2H6 = 0.03\n"
           "Data\\Streams\\S2 @type=MATERIAL\n"
           "Data\\Streams\\S2\\Ports\\DEST\\X1\n"
           "Data\\Streams\\S2\\Input\\NPHASE\\MIXED = \"1\"\n"
           "Data\\Streams\\S2\\Input\\PHASE\\MIXED = \"l\"\n"
           "Data\\Streams\\S2\\Output\\STR_MAIN\\MOLEFLOW\\MIXED\\CH4 = 0.02\n"
           "Data\\Streams\\S4 @type=MATERIAL\n"
           "Data\\Streams\\S4\\Ports\\SOURCE\\XN\n"
           "Data\\Streams\\S6 @type=MATERIAL\n"
           "Data\\Streams\\S3 @type=MATERIAL\n"
           "Data\\Streams\\S3\\Ports\\DEST\\X1\n"
           "Data\\Streams\\S8 @type=MATERIAL\n"
           "Data\\Streams\\S8\\Ports\\SOURCE\\X1\n";
}

class PropertyOptions : public PropsTest {
protected:
    // Wraps the two interface calls that share the same seven outputs. The texts are copied
    // whatever the result is, since a failing call still reports valid phases and tests look at
    // them.
    template <class Call>
    Options Read(Call call)
    {
        Options o;
        Bstr opset, henry, chemistry, water, phases;
        o.hr = call(opset.Receive(), henry.Receive(), chemistry.Receive(), water.Receive(), &o.trueComp, &o.solubility,
                    phases.Receive());
        o.opset = opset.Text();
        o.henry = henry.Text();
        o.chemistry = chemistry.Text();
        o.freeWater = water.Text();
        o.validPhases = phases.Text();
        return o;
    }
    // The modifier selects a set of options within the block: HOT or COLD for a two-sided
    // exchanger, a stream name for a multi-stream one.
    Options Block(const std::string& name, const std::string& modifier = "")
    {
        // The lambda captures these by reference, which holds because Read runs it before
        // returning.
        const Bstr n(name), m(modifier);
        return Read([&](BSTR* a, BSTR* b, BSTR* c, BSTR* d, LONG* e, LONG* f, BSTR* g) {
            return object->GetPropertyOptions(n.Get(), m.Get(), a, b, c, d, e, f, g);
        });
    }
    Options Stream(const std::string& name)
    {
        const Bstr n(name);
        return Read([&](BSTR* a, BSTR* b, BSTR* c, BSTR* d, LONG* e, LONG* f, BSTR* g) {
            return object->GetStreamPropertyOptions(n.Get(), a, b, c, d, e, f, g);
        });
    }
    // Hands over true components 1 and solubility 3 along with the names. Nothing is calculated
    // here, so the options stay pending until the next calculation.
    void Impose(const std::string& opset, const std::string& validPhases = "V-L")
    {
        EXPECT_EQ(object->SetPropertyOptions(Bstr(opset).Get(), Bstr("HENRY").Get(), Bstr("").Get(), Bstr("W1").Get(),
                                             1, 3, Bstr(validPhases).Get()),
                  S_OK);
    }
    // The state results are dropped; callers check the return code and what the fake library
    // received.
    HRESULT FlashStream(const std::string& id)
    {
        double t = 300, p = 1e5, v = 0, h = 0;
        return object->FlashStream(Bstr(id).Get(), &t, &p, &v, &h, 0.0, 2);
    }
};

TEST_F(PropertyOptions, AnOrdinaryBlockReportsItsSixItemsAndValidPhases)
{
    OpenCase(OptionCase());
    // The modifier has no effect on an ordinary block.
    const Options o = Block("B1", "ignored");
    EXPECT_EQ(o.hr, S_OK);
    EXPECT_EQ(o.opset, "PR");
    EXPECT_EQ(o.henry, "HC-1");
    EXPECT_EQ(o.chemistry, "CH-1");
    EXPECT_EQ(o.freeWater, "FW");
    EXPECT_EQ(o.solubility, 2);
    EXPECT_EQ(o.trueComp, 1);
    // NPHASE 2 gives V-L, and BLKOPFREWAT "YES" adds the W.
    EXPECT_EQ(o.validPhases, "V-L-W");
}

TEST_F(PropertyOptions, ATwoSidedExchangerReportsTheSideItIsAskedFor)
{
    OpenCase(OptionCase());
    // Sides are matched ignoring case, as is the block type, which the case spells "xchg".
    const Options hot = Block("X1", "hot");
    EXPECT_EQ(hot.hr, S_OK);
    EXPECT_EQ(hot.opset, "HOT-PR");
    EXPECT_EQ(hot.solubility, 1);
    EXPECT_EQ(hot.trueComp, 0);
    const Options cold = Block("X1", "COLD");
    EXPECT_EQ(cold.opset, "COLD-PR");
    EXPECT_EQ(cold.freeWater, "CW");
    EXPECT_EQ(cold.trueComp, 1);
    // Discards the lines logged so far, so that the exact comparison below sees only those of the
    // SHELL request.
    NewLogLines();

    const Options other = Block("X1", "SHELL");
    EXPECT_EQ(other.hr, E_FAIL);
    EXPECT_EQ(other.opset, "");
    EXPECT_EQ(other.validPhases, "V-L") << "valid phases are reported whatever follows";
    EXPECT_EQ(NewLogLines(), std::vector<std::string>{"WARNING  : Block X1 not found.  Using global property options"});
}

TEST_F(PropertyOptions, EveryTwoSidedExchangerTypeKeepsOptionsPerSide)
{
    std::string lines;
    for (const char* type : {"TUBEXR", "FanXr"})
        lines += std::string("Data\\Blocks\\") + type + " @type=" + type + "\n" +
                 OptionItems(type, kHot, "HOT-PR,HH,HC,HW,1,NO") + OptionItems(type, kCold, "COLD-PR,CH,CC,CW,4,YES");
    OpenCase(lines);
    for (const char* type : {"TUBEXR", "FanXr"}) {
        EXPECT_EQ(Block(type, "HOT").opset, "HOT-PR") << type;
        EXPECT_EQ(Block(type, "cold").opset, "COLD-PR") << type;
        // Without a side there is nothing to choose between the hot and cold items, so the request
        // fails.
        EXPECT_EQ(Block(type, "").hr, E_FAIL) << type;
    }
}

TEST_F(PropertyOptions, AMultiStreamExchangerKeepsOptionsPerStream)
{
    OpenCase(OptionCase());
    const Options s4 = Block("XN", "S4");
    EXPECT_EQ(s4.hr, S_OK);
    EXPECT_EQ(s4.opset, "N-PR");
    EXPECT_EQ(s4.chemistry, "N-CH");
    EXPECT_EQ(s4.henry, "") << "a group node the block lacks leaves the item empty";
    EXPECT_EQ(s4.solubility, 1);
    // Differs from the missing Henry group above: here the option set group exists but has no
    // entry for S5, and that fails the whole request.
    EXPECT_EQ(Block("XN", "S5").hr, E_FAIL);
    EXPECT_TRUE(Logged("Option set for Block XN could not be retrieved.  Using global property options"));
    EXPECT_EQ(Block("XN", "").hr, E_FAIL);
}

TEST_F(PropertyOptions, AMissingItemNamesItselfBeforeTheBlockWarning)
{
    OpenCase(OptionCase());
    EXPECT_EQ(Block("B2").hr, E_FAIL);
    // The comparison is exact: the Henry item is the first one B2 lacks, and the later missing
    // items add no lines of their own.
    const std::vector<std::string> expected = {
        "WARNING  : Henry component ID for Block B2 could not be retrieved.  Using global property options",
        "WARNING  : Block B2 not found.  Using global property options"};
    EXPECT_EQ(NewLogLines(), expected);
}

TEST_F(PropertyOptions, SolubilityComesFromTheFirstCharacter)
{
    // A first character from 0 to 4 is taken as the value, so "2 (some)" gives 2. Other characters
    // and an empty text give 3.
    const std::pair<const char*, LONG> cases[] = {{"0", 0}, {"2 (some)", 2}, {"4", 4}, {"5", 3}, {"x", 3}, {"", 3}};
    std::string lines;
    // The four commas after PR leave Henry, chemistry and free water empty and put the tested text
    // in the fifth field, solubility.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        lines += "Data\\Blocks\\Q" + std::to_string(i) + " @type=HEATER\n" +
                 OptionItems("Q" + std::to_string(i), kOrdinary, std::string("PR,,,,") + cases[i].first + ",NO");
    OpenCase(lines);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(Block("Q" + std::to_string(i)).solubility, cases[i].second) << '"' << cases[i].first << '"';
}

TEST_F(PropertyOptions, StreamsTakeTheOptionsOfTheBlockTheyMeet)
{
    OpenCase(OptionCase());
    // S2 goes to X1 and is listed at its C(IN) port, which selects the cold side. The valid phases
    // come from the stream's own input, NPHASE 1 with PHASE "l".
    const Options coldInlet = Stream("S2");
    EXPECT_EQ(coldInlet.hr, S_OK);
    EXPECT_EQ(coldInlet.opset, "COLD-PR");
    EXPECT_EQ(coldInlet.validPhases, "L");
    EXPECT_EQ(Stream("S3").opset, "HOT-PR") << "the hot inlet's stream is matched ignoring case";
    EXPECT_EQ(Stream("S8").hr, E_FAIL) << "the other ports are matched exactly";
    // S4 has no destination, so its source XN is used, with the stream name as the modifier.
    EXPECT_EQ(Stream("S4").opset, "N-PR") << "source block, keyed by the stream";
    EXPECT_EQ(Stream("S6").hr, E_FAIL);
    EXPECT_TRUE(Logged("Stream S6 has no source or destination.  Using global property options"));
    EXPECT_EQ(Stream("S9").hr, E_FAIL);
    EXPECT_TRUE(Logged("Stream S9 not found.  Using global property options"));
}

TEST_F(PropertyOptions, ValidPhasesOfBlocksAndStreams)
{
    struct Case {
        const char* type;
        const char* input;  // lines below Input, separated by ';'
        const char* code;
    };
    // One phase takes the letter in PHASE, or W when free water is on. Two phases need BLKOPFREWAT
    // to be present, otherwise the code is empty, whereas three without it give V-L-L. The column
    // types read NO_PHASE, so TRAYCOL gives V-L-L despite its NPHASE of 1.
    const Case cases[] = {
        {"HEATER", "NPHASE = 1;PHASE = \"v\"", "V"},
        {"HEATER", "NPHASE = 1;PHASE = \"L\";BLKOPFREWAT = \"yes\"", "W"},
        {"HEATER", "NPHASE = 1;PHASE = \"X\"", ""},
        {"HEATER", "NPHASE = 2;BLKOPFREWAT = \"NO\"", "V-L"},
        {"HEATER", "NPHASE = 2;BLKOPFREWAT = \"Dirty\"", "V-L-D"},
        {"HEATER", "NPHASE = 2", ""},
        {"HEATER", "NPHASE = 3", "V-L-L"},
        {"HEATER", "NPHASE = 3;BLKOPFREWAT = \"YES\"", "V-L-W"},
        {"HEATER", "NPHASE = 7;BLKOPFREWAT = \"NO\"", "V-L"},
        {"TRAYCOL", "NPHASE = 1;NO_PHASE = 3", "V-L-L"},
        {"CRUDECOL", "NO_PHASE = 1;PHASE = \"S\"", "S"},
    };
    std::string lines;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::string block = "P" + std::to_string(i);
        lines += "Data\\Blocks\\" + block + " @type=" + cases[i].type + "\n";
        std::string input = cases[i].input;
        // Splits at the semicolons. For "NPHASE = 2", of length 10, the end is clamped to 10, the
        // whole text is one line, and the next start of 11 ends the loop.
        for (std::size_t at = 0; at <= input.size();) {
            const std::size_t end = std::min(input.find(';', at), input.size());
            lines += "Data\\Blocks\\" + block + "\\Input\\" + input.substr(at, end - at) + "\n";
            at = end + 1;
        }
    }
    // This block has no Input node at all, which leads to the logged V-L default rather than an
    // empty code.
    lines += "Data\\Blocks\\NOINPUT @type=HEATER\n";
    OpenCase(lines);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(Block("P" + std::to_string(i)).validPhases, cases[i].code) << cases[i].input;
    NewLogLines();
    EXPECT_EQ(Block("NOINPUT").validPhases, "V-L");
    EXPECT_TRUE(Logged("Valid phases data for Block NOINPUT could not be retrieved.  Using Vapor-Liquid as default"));
}

TEST_F(PropertyOptions, EachValidPhaseCodeSetsThePhaseArguments)
{
    // Each row holds the code, then the expected phaseCode and singlePhase. V, L and S share
    // phaseCode 1 and differ in singlePhase. Codes outside the known set, such as "L-L" or an
    // empty one, give 2 and 2.
    const std::tuple<const char*, QvInt, QvInt> cases[] = {
        {"V", 1, 1},     {"L", 1, 2},      {"S", 1, 3},      {"W", 11, 1},  {"V-L", 2, 1},
        {"V-L-L", 3, 1}, {"v-l-w", 12, 1}, {"V-L-D", 22, 1}, {"L-L", 2, 2}, {"", 2, 2}};
    OpenCase("");
    for (const auto& [code, phaseCode, singlePhase] : cases) {
        // Repeated for each code because the calculation below uses the imposed options up.
        Impose("PR", code);
        ASSERT_EQ(AnyCalculation(), S_OK) << code;
        EXPECT_EQ(fake->flashCalls.back().fluid.phaseCode, phaseCode) << code;
        EXPECT_EQ(fake->flashCalls.back().fluid.singlePhase, singlePhase) << code;
    }
}

TEST_F(PropertyOptions, ImposedOptionsGovernOnlyTheNextCalculation)
{
    OpenCase("");
    // Ten letters show the cut to the library's eight-character names; shorter names are padded
    // with blanks, so "W1" gets six.
    Impose("ABCDEFGHIJ");
    ASSERT_EQ(AnyCalculation(), S_OK);
    // Read through this reference only before the next calculation, which adds an entry and may
    // move the existing ones.
    const FakeLibraryScript::Options& imposed = fake->options.back();
    EXPECT_EQ(imposed.mode, 2);
    EXPECT_EQ(imposed.optionSet, "ABCDEFGH");
    EXPECT_EQ(imposed.henrySet, "HENRY   ");
    EXPECT_EQ(imposed.chemistry, "        ");
    EXPECT_EQ(imposed.freeWater, "W1      ");
    EXPECT_EQ(imposed.trueComponents, 1);
    EXPECT_EQ(imposed.solubility, 3);
    EXPECT_EQ(fake->flashCalls.back().fluid.optionIndex, 2) << "the indices of the options set are passed";

    // Nothing is imposed this time, so the global options return: mode 0 instead of 2, and option
    // index 1 instead of 2.
    ASSERT_EQ(AnyCalculation(), S_OK);
    EXPECT_EQ(fake->options.back().mode, 0);
    EXPECT_EQ(fake->flashCalls.back().fluid.optionIndex, 1);
    EXPECT_TRUE(Logged("Using global property options"));
}

TEST_F(PropertyOptions, ImposedOptionsAreClearedByAFailedCalculation)
{
    OpenCase("");
    Impose("PR");
    double state[4] = {300.0, 1e5, 0.0, 0.0};
    // The failure must use up the imposed options too; otherwise the next calculation, on
    // unrelated input, would run with mode 2.
    EXPECT_EQ(FlashFractions({0.5, 0.5}, state, 6), E_FAIL);
    ASSERT_EQ(AnyCalculation(), S_OK);
    EXPECT_EQ(fake->options.back().mode, 0);
}

TEST_F(PropertyOptions, ACalculationAppliesTheOptionsOfTheStreamsBlockSide)
{
    OpenCase(OptionCase());
    ASSERT_EQ(FlashStream("S2"), S_OK);
    EXPECT_EQ(fake->options.back().mode, 2);
    // Seven letters padded to eight. The solubility of 4 is likewise the cold side's fifth value,
    // where the hot side has 1.
    EXPECT_EQ(fake->options.back().optionSet, "COLD-PR ");
    EXPECT_EQ(fake->options.back().solubility, 4);
    EXPECT_EQ(fake->flashCalls.back().fluid.phaseCode, 1) << "the stream's valid phases: liquid only";
    EXPECT_EQ(fake->flashCalls.back().fluid.singlePhase, 2);
}

TEST_F(PropertyOptions, OptionsTheLibraryRefusesFallBackToTheGlobalOnes)
{
    // S1 goes to B1, so the messages carry B1's names. Status 4 has no item of its own and logs
    // plain "Error". The blank ending the other texts and the one starting the common part give
    // two blanks in the log.
    const std::pair<QvInt, const char*> cases[] = {{1, "Property Option set PR could not be located "},
                                                   {2, "Henry Component HC-1 could not be located "},
                                                   {3, "Chemistry ID CH-1 could not be located "},
                                                   {5, "Free water option set FW could not be located "},
                                                   {4, "Error"}};
    OpenCase(OptionCase());
    for (const auto& [status, text] : cases) {
        fake->setOptionsStatus = status;
        // The same stream can be used each round because a stream whose preparation logs something
        // is prepared again, so each new status is met. The refusal does not fail the calculation.
        ASSERT_EQ(FlashStream("S1"), S_OK);
        EXPECT_TRUE(Logged(std::string("WARNING  : ") + text +
                           " while setting property options for S1.  Using global property options"))
            << status;
        EXPECT_EQ(fake->options.back().mode, 0);
    }
}

class OptionList : public PropertyOptions {
protected:
    HRESULT List(const std::string& name, std::string& list)
    {
        Bstr out;
        HRESULT hr = object->GetPropertyOptionList(Bstr(name).Get(), Bstr(",").Get(), out.Receive());
        list = out.Text();
        return hr;
    }
    static std::string Lists()
    {
        // An @values attribute names the node that holds the choices. GHEN points to a node
        // without entries, and there is no free water item, which gives two different ways to
        // fail.
        return "Data\\Properties\\Specifications\\Input\\GOPSETNAME @values=Lists\\OPSETS\n"
               "Lists\\OPSETS\\1 = \"PR\"\n"
               "Lists\\OPSETS\\2 = \"NRTL\"\n"
               "Lists\\OPSETS\\3 = \"SRK\"\n"
               "Data\\Properties\\Specifications\\Input\\GCHEMISTRY @values=Lists\\CHEM\n"
               "Lists\\CHEM\\1 = \"GLOBAL\"\n"
               "Lists\\CHEM\\2 = \"AMINES\"\n"
               "Data\\Properties\\Specifications\\Input\\GHEN @values=Lists\\EMPTY\n"
               "Lists\\EMPTY\n";
    }
};

TEST_F(OptionList, OptionSetsAreThoseTheLibraryKnows)
{
    fake->knownOptionSets = {"PR", "SRK"};
    OpenCase(Lists());
    std::string list;
    EXPECT_EQ(List("properties", list), S_OK);
    // NRTL is left out because the fake library does not know it. A separator follows each entry,
    // the last one included.
    EXPECT_EQ(list, "PR,SRK,");
    EXPECT_EQ(fake->options.back().mode, 1);
}

TEST_F(OptionList, ChemistryIdsAreReturnedAsTheCaseHasThem)
{
    OpenCase(Lists());
    std::string list;
    EXPECT_EQ(List("CHEMISTRY", list), S_OK);
    // No known names are set up in the fake here, and both IDs still come back: chemistry IDs are
    // not filtered as option sets are.
    EXPECT_EQ(list, "GLOBAL,AMINES,");
}

TEST_F(OptionList, UnknownOrEmptyListsFail)
{
    OpenCase(Lists());
    std::string list;
    EXPECT_EQ(List("OTHER", list), E_FAIL);
    EXPECT_EQ(List("FREE", list), E_FAIL) << "no node";
    EXPECT_EQ(List("HENRY", list), E_FAIL) << "no entries";
    EXPECT_EQ(List("PR", list), E_FAIL) << "a name shorter than its prefix";
}

}  // namespace
}  // namespace qv::test
