// The case document parser: values, attributes, names and their quoting,
// two-dimensional children, directives, and the refusal of malformed lines.
#include <gtest/gtest.h>

#include "qv/simulator/case_document.h"

namespace qv::sim {
namespace {

std::unique_ptr<CaseDocument> Parse(const std::string& lines)
{
    ParseResult r = ParseCase("% qvcase 1\n" + lines, "t.vxw");
    EXPECT_TRUE(r.ok()) << r.ErrorText();
    // The parse result is a local, so ownership of the document is moved to the caller, which has
    // to keep it for as long as it uses node ids from it.
    return std::move(r.document);
}

// Unlike Parse this adds no header, so callers pass the whole text and the line numbers in the
// expected messages count from its very first line.
std::string ErrorOf(const std::string& text)
{
    ParseResult r = ParseCase(text, "t.vxw");
    EXPECT_FALSE(r.ok());
    return r.ErrorText();
}

// Resolves the path from the root. A missing node fails the test with its path as the message, and
// a default Value goes back so that the caller's comparison can still run.
Value ValueAt(const CaseDocument& doc, const std::string& path)
{
    const NodeId n = doc.FindPath(CaseDocument::Root(), path);
    EXPECT_NE(n, kNoNode) << path;
    return n == kNoNode ? Value{} : doc.NodeValue(n);
}

TEST(CaseParser, ValuesKeepTheirWrittenType)
{
    // Each doubled backslash in the C++ literal is a single one in the document, so the first line
    // reads A\int = 12. The text value reaches the parser with its own escapes still in it.
    auto doc = Parse("A\\int = 12\nA\\neg = -3\nA\\hex = 0x200000\nA\\allbits = 0xFFFFFFFF\n"
                     "A\\real = 12.0\nA\\exp = 1e35\nA\\small = -4.5E-3\n"
                     "A\\text = \"say \\\"hi\\\"\\\\ \\n\\tend\"\nA\\none\nA\\bad = !error\n");
    EXPECT_EQ(ValueAt(*doc, "A\\int").kind, ValueKind::Integer);
    EXPECT_EQ(ValueAt(*doc, "A\\int").integer, 12);
    EXPECT_EQ(ValueAt(*doc, "A\\neg").integer, -3);
    EXPECT_EQ(ValueAt(*doc, "A\\hex").integer, 0x200000);
    // Hexadecimal is read as a 32-bit pattern, so 0xFFFFFFFF gives -1. Decimal gets no such wrap:
    // 3000000000 is refused among the malformed lines below.
    EXPECT_EQ(ValueAt(*doc, "A\\allbits").integer, -1);
    // The decimal point decides the kind, not the number: 12.0 stays Real although it is whole,
    // while 12 above is Integer.
    EXPECT_EQ(ValueAt(*doc, "A\\real").kind, ValueKind::Real);
    EXPECT_EQ(ValueAt(*doc, "A\\real").real, 12.0);
    // Reals are compared exactly, without a tolerance, so the parser has to produce the same
    // double as the compiler does for the literal.
    EXPECT_EQ(ValueAt(*doc, "A\\exp").real, 1e35);
    EXPECT_EQ(ValueAt(*doc, "A\\small").real, -4.5e-3);
    EXPECT_EQ(ValueAt(*doc, "A\\text").kind, ValueKind::Text);
    EXPECT_EQ(ValueAt(*doc, "A\\text").text, "say \"hi\"\\ \n\tend");
    // A path without '=' still makes a node, whose value is Empty. That differs from '!error',
    // which makes a node whose value is an Error.
    EXPECT_EQ(ValueAt(*doc, "A\\none").kind, ValueKind::Empty);
    EXPECT_EQ(ValueAt(*doc, "A\\bad").kind, ValueKind::Error);
}

TEST(CaseParser, NamesEndWhereTheFormatSays)
{
    // An unquoted name ends at '=' or '@' only when a blank stands before that sign. So 'Results
    // Summary' keeps its inner blank and stops before ' @status', while x=y and a@b stay whole
    // names. The third line has three quoted names, each holding something that would otherwise
    // split or shorten it.
    auto doc = Parse("Data\\Results Summary @status=0x04\n"
                     "Data\\Streams\\F(IN)\\.P1\\$TOTAL\\DUTY: = 1.5\n"
                     "Data\\\"back\\\\slash\"\\\" lead\"\\\"a = b\" = 2\n"
                     "Data\\x=y\\a@b = 3\n"
                     "Data\\trailing   \n");
    const NodeId summary = doc->FindPath(CaseDocument::Root(), "Data\\Results Summary");
    ASSERT_NE(summary, kNoNode);
    // The written name @status and the number 12 mean the same attribute; 0x04 is stored as the
    // integer 4.
    EXPECT_EQ(doc->Attribute(summary, 12).integer, 4);
    EXPECT_EQ(ValueAt(*doc, "Data\\Streams\\F(IN)\\.P1\\$TOTAL\\DUTY:").real, 1.5);
    const NodeId data = doc->FindPath(CaseDocument::Root(), "Data");
    // FindChild takes the bare name without quotes or document escapes, so walking child by child
    // reaches a name that itself contains a backslash. The document writes that backslash doubled
    // inside the quotes.
    const NodeId back = doc->FindChild(data, "back\\slash");
    ASSERT_NE(back, kNoNode);
    // The leading blank belongs to the name because it stands inside the quotes.
    const NodeId lead = doc->FindChild(back, " lead");
    ASSERT_NE(lead, kNoNode);
    const NodeId eq = doc->FindChild(lead, "a = b");
    ASSERT_NE(eq, kNoNode);
    EXPECT_EQ(doc->NodeValue(eq).integer, 2);
    EXPECT_EQ(ValueAt(*doc, "Data\\x=y\\a@b").integer, 3);
    // Blanks after an unquoted last name are dropped, otherwise the child would be stored with
    // three spaces at its end and this lookup would miss it.
    EXPECT_NE(doc->FindChild(data, "trailing"), kNoNode);
}

TEST(CaseParser, ChildrenKeepFileOrderAndLaterLinesUpdate)
{
    // The fourth line names B\z again. It changes the existing node in place instead of adding a
    // second z, so four lines give three children and z keeps position 0.
    auto doc = Parse("B\\z = 1 @type=A @cat=10\nB\\a = 2\nB\\m\nB\\z = \"now text\" @cat=11 @full=\"Z 1\"\n");
    const NodeId b = doc->FindPath(CaseDocument::Root(), "B");
    // ASSERT stops the test here on a wrong count, before ChildAt is asked for positions that
    // might not exist.
    ASSERT_EQ(doc->ChildCount(b), 3u);
    EXPECT_EQ(doc->Name(doc->ChildAt(b, 0)), "z");
    EXPECT_EQ(doc->Name(doc->ChildAt(b, 1)), "a");
    EXPECT_EQ(doc->Name(doc->ChildAt(b, 2)), "m");
    const NodeId z = doc->ChildAt(b, 0);
    // An update may change the kind as well: the integer 1 becomes text.
    EXPECT_EQ(doc->NodeValue(z).text, "now text");
    EXPECT_EQ(doc->Attribute(z, 6).text, "A");  // kept: not named again
    // An attribute named again is replaced, here 10 by 11, and one that is new on the later line,
    // such as @full (65), is added.
    EXPECT_EQ(doc->Attribute(z, 2).integer, 11);
    EXPECT_EQ(doc->Attribute(z, 65).text, "Z 1");
}

TEST(CaseParser, AttributesOfEveryForm)
{
    // Covers named and numbered attributes, a bare @unit, and the same attribute given twice on
    // one line or on two. T\y refers to T\list one line before that node first appears, so
    // references can only be resolved once the whole document has been read.
    auto doc =
        Parse("T\\x = 1.0 @type=TRAYCOL @full=\"H1.B 1\" @cat=22 @unit @status=0x200000 @7=12.5 @8=\"t\" @9=!error"
              " @10=3 @cat=!error\n"
              "T\\y = 2 @unit=0 @values=T\\list\n"
              "T\\list\\A\n"
              "T\\z @values=T\\list\nT\\z @values=!error\n");
    const NodeId x = doc->FindPath(CaseDocument::Root(), "T\\x");
    EXPECT_EQ(doc->Attribute(x, 6).text, "TRAYCOL");
    EXPECT_EQ(doc->Attribute(x, 65).text, "H1.B 1");
    // A bare @unit means 1. Writing @unit=0, as T\y does, sets it to 0.
    EXPECT_EQ(doc->Attribute(x, 3).integer, 1);
    EXPECT_EQ(doc->Attribute(x, 12).integer, 0x200000);
    EXPECT_EQ(doc->Attribute(x, 7).real, 12.5);
    EXPECT_EQ(doc->Attribute(x, 8).text, "t");
    EXPECT_EQ(doc->Attribute(x, 9).kind, ValueKind::Error);
    EXPECT_EQ(doc->Attribute(x, 10).kind, ValueKind::Integer);
    // The line gives @cat=22 and later @cat=!error, and the later one counts. The error marker is
    // accepted even though @cat otherwise demands an integer.
    EXPECT_EQ(doc->Attribute(x, 2).kind, ValueKind::Error);
    // Attribute 44 was never written. Reading it gives an Empty value, not an error.
    EXPECT_EQ(doc->Attribute(x, 44).kind, ValueKind::Empty);
    const NodeId y = doc->FindPath(CaseDocument::Root(), "T\\y");
    EXPECT_EQ(doc->Attribute(y, 3).integer, 0);
    EXPECT_EQ(doc->Attribute(y, 5).kind, ValueKind::Node);
    // The attribute holds the id of the referenced node, not its path text, so it equals the id
    // that a path lookup returns.
    EXPECT_EQ(doc->Attribute(y, 5).node, doc->FindPath(CaseDocument::Root(), "T\\list"));
    EXPECT_EQ(doc->Attribute(doc->FindPath(CaseDocument::Root(), "T\\z"), 5).kind, ValueKind::Error);  // last one wins
}

TEST(CaseParser, TwoDimensionalChildrenByLabels)
{
    // Labels are collected per dimension in order of first appearance: TEMP, PRES and 'a,b' for
    // dimension 0, then 1, 2 and 'x]' for dimension 1. Quotes let a label contain the comma or the
    // bracket that would otherwise end it.
    auto doc = Parse("C\\[TEMP,1] = 351.2\nC\\[PRES,1] = 101325.0\nC\\[TEMP,2] = 360.0\n"
                     "C\\[\"a,b\",\"x]\"] = 1\n");
    const NodeId c = doc->FindPath(CaseDocument::Root(), "C");
    ASSERT_TRUE(doc->IsTwoDimensional(c));
    // Only written items count. Three labels by three labels would allow nine, but four were
    // given.
    EXPECT_EQ(doc->ChildCount(c), 4u);
    ASSERT_EQ(doc->LabelCount(c, 0), 3u);
    ASSERT_EQ(doc->LabelCount(c, 1), 3u);
    EXPECT_EQ(doc->Label(c, 0, 0), "TEMP");
    EXPECT_EQ(doc->Label(c, 0, 1), "PRES");
    EXPECT_EQ(doc->Label(c, 0, 2), "a,b");
    // Labels are text even when they look like numbers, so the second point is the string 2.
    EXPECT_EQ(doc->Label(c, 1, 1), "2");
    EXPECT_EQ(doc->Label(c, 1, 2), "x]");
    EXPECT_EQ(doc->NodeValue(doc->FindItem(c, "TEMP", "2")).real, 360.0);
    // ItemAt takes label positions, not labels: 1 in dimension 0 is PRES and 0 in dimension 1 is
    // the label 1, which gives 101325.0.
    EXPECT_EQ(doc->NodeValue(doc->ItemAt(c, 1, 0)).real, 101325.0);
    EXPECT_EQ(doc->NodeValue(doc->FindItem(c, "a,b", "x]")).integer, 1);
    EXPECT_EQ(doc->FindItem(c, "PRES", "2"), kNoNode);  // labels exist, the item does not
    // A two-dimensional item also has an ordinary child position and a name made from its labels,
    // and that name works as a step in a path.
    EXPECT_EQ(doc->Name(doc->ChildAt(c, 0)), "[TEMP,1]");
    EXPECT_EQ(ValueAt(*doc, "C\\[TEMP,2]").real, 360.0);
}

// Only an unquoted name with exactly two labels makes an item. One label, three labels or quotes
// around the whole name leave a plain child, so all three fit under D without mixing the two kinds
// of children, which would be refused.
TEST(CaseParser, NamesThatOnlyLookLikeLabelsArePlain)
{
    auto doc = Parse("D\\[1] = 1\nD\\[A,B,C] = 2\nD\\\"[A,B]\" = 3\n");
    const NodeId d = doc->FindPath(CaseDocument::Root(), "D");
    EXPECT_FALSE(doc->IsTwoDimensional(d));
    EXPECT_EQ(doc->NodeValue(doc->FindChild(d, "[1]")).integer, 1);
    EXPECT_EQ(doc->NodeValue(doc->FindChild(d, "[A,B,C]")).integer, 2);
    EXPECT_EQ(doc->NodeValue(doc->FindChild(d, "[A,B]")).integer, 3);
}

TEST(CaseParser, DirectivesSteerTheStandIn)
{
    auto doc =
        Parse("% version 37.1\n% working-folder /tmp/some folder\n% run status=0x04\n% export empty\n% close fail\n");
    const Directives& d = doc->directives();
    EXPECT_EQ(d.version, "37.1");
    EXPECT_EQ(d.workingFolderMode, Directives::Folder::Path);
    // The unquoted folder runs to the end of the line, so the blank in it needs no quotes.
    EXPECT_EQ(d.workingFolder, "/tmp/some folder");
    // A status on the run directive sets only the status value; the run counts as failing only
    // with the word 'fail'.
    EXPECT_FALSE(d.runFails);
    EXPECT_EQ(d.runStatus, 4);
    EXPECT_EQ(d.exportMode, Directives::Export::Empty);
    EXPECT_TRUE(d.closeFails);

    // Quotes turn a keyword into plain text: the quoted none is a path, while the bare word
    // further down selects the mode Folder::None.
    auto quoted = Parse("% version \"38.0 beta\"\n% working-folder \"none\"\n");
    EXPECT_EQ(quoted->directives().version, "38.0 beta");
    EXPECT_EQ(quoted->directives().workingFolderMode, Directives::Folder::Path);  // a folder named none
    EXPECT_EQ(quoted->directives().workingFolder, "none");

    auto other = Parse("% working-folder none\n% run fail\n% export fail\n");
    EXPECT_EQ(other->directives().workingFolderMode, Directives::Folder::None);
    EXPECT_TRUE(other->directives().runFails);
    EXPECT_EQ(other->directives().exportMode, Directives::Export::Fail);
    // No version directive was given in this document, so the default release text is expected.
    EXPECT_EQ(other->directives().version, "38.0");
}

TEST(CaseParser, HeaderCommentsBlankLinesAndLineEnds)
{
    // ParseCase is called directly because Parse would put the header on top. Here a blank line, a
    // comment and a line with only a tab come before it, so the header must be the first
    // meaningful line, not the first physical one. Both CRLF and a bare LF end lines.
    ParseResult r =
        ParseCase("\r\n  # a comment\r\n\t\r\n% qvcase 1\r\nA = 1\r\n   # indented comment\nB = \"x\"\r\n", "t.vxw");
    ASSERT_TRUE(r.ok()) << r.ErrorText();
    // A carriage return left on the line would follow the closing quote and make the value
    // malformed, so the line end has to be stripped first.
    EXPECT_EQ(ValueAt(*r.document, "B").text, "x");
    EXPECT_EQ(ValueAt(*r.document, "A").integer, 1);
}

// One row of the table below: a complete document text, header included where the case needs one,
// and the exact error text, with several messages joined by a newline.
struct MalformedCase {
    const char* text;
    const char* error;
};

// Test names show the expected error on one line.
void PrintTo(const MalformedCase& c, std::ostream* os)
{
    // GoogleTest finds this function through the namespace of the parameter type. A row with two
    // messages prints as one line, with '|' where the newline was.
    for (const char* p = c.error; *p; ++p) *os << (*p == '\n' ? '|' : *p);
}

// Adds no state; it only gives the parameterised tests their parameter type.
class MalformedLine : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedLine, IsNamedWithFileLineAndReasonAndRefusesTheDocument)
{
    // The whole text is compared, so an extra, missing or reordered message fails too, and ErrorOf
    // checks that the document was refused.
    EXPECT_EQ(ErrorOf(GetParam().text), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    CaseParser, MalformedLine,
    ::testing::Values(
        MalformedCase{"", "t.vxw:1: the document must begin with '% qvcase 1'"},
        MalformedCase{"A = 1\n% qvcase 1\n", "t.vxw:1: the document must begin with '% qvcase 1'"},
        MalformedCase{"% qvcase 2\n", "t.vxw:1: unsupported case format version '2'"},
        MalformedCase{"% qvcase 1\n% qvcase 1\n", "t.vxw:2: '% qvcase' may appear only once, as the first line"},
        MalformedCase{"% qvcase 1\n% frobnicate\n", "t.vxw:2: unknown directive '% frobnicate'"},
        MalformedCase{"% qvcase 1\n% run status=x\n", "t.vxw:2: '% run' takes 'status=INT' or 'fail', not 'status=x'"},
        MalformedCase{"% qvcase 1\n% export maybe\n", "t.vxw:2: '% export' takes 'ok', 'empty' or 'fail', not 'maybe'"},
        MalformedCase{"% qvcase 1\n% version\n", "t.vxw:2: '% version' needs a release text"},
        MalformedCase{"% qvcase 1\n% version \"1\" 2\n", "t.vxw:2: unexpected text after the closing quote"},
        MalformedCase{"% qvcase 1\n% close maybe\n", "t.vxw:2: '% close' takes 'ok' or 'fail', not 'maybe'"},
        MalformedCase{"% qvcase 1\nA = \n", "t.vxw:2: missing value after '='"},
        MalformedCase{"% qvcase 1\nA = 12x\n", "t.vxw:2: malformed value '12x'"},
        MalformedCase{"% qvcase 1\nA = 1.2.3\n", "t.vxw:2: malformed value '1.2.3'"},
        MalformedCase{"% qvcase 1\nA = 3000000000\n", "t.vxw:2: malformed value '3000000000'"},
        MalformedCase{"% qvcase 1\nA = \"open\n", "t.vxw:2: text without closing quote"},
        MalformedCase{"% qvcase 1\nA = \"a\\qb\"\n", "t.vxw:2: unknown escape \\q"},
        MalformedCase{"% qvcase 1\nA = \"a\"b\n", "t.vxw:2: unexpected text after the closing quote"},
        MalformedCase{"% qvcase 1\nA = 1 junk\n", "t.vxw:2: unexpected text 'junk'"},
        MalformedCase{"% qvcase 1\nA\\\\B = 1\n", "t.vxw:2: empty name in path"},
        MalformedCase{"% qvcase 1\n\\A = 1\n", "t.vxw:2: empty name in path"},
        MalformedCase{"% qvcase 1\n = 1\n", "t.vxw:2: missing path before '='"},
        MalformedCase{"% qvcase 1\n@type=X\n", "t.vxw:2: missing path before '@'"},
        MalformedCase{"% qvcase 1\nA\\\"\" = 1\n", "t.vxw:2: empty name in path"},
        MalformedCase{"% qvcase 1\nA\\\"B\"C = 1\n", "t.vxw:2: unexpected text after a quoted name"},
        MalformedCase{"% qvcase 1\nA\\B\"C = 1\n",
                      "t.vxw:2: double quote inside an unquoted name (quote the whole name)"},
        MalformedCase{"% qvcase 1\nA\\[,B] = 1\n", "t.vxw:2: empty label in a two-dimensional name"},
        MalformedCase{"% qvcase 1\nA\\x = 1\nA\\[P,1] = 2\n", "t.vxw:3: 'A' already has one-dimensional children"},
        MalformedCase{"% qvcase 1\nA\\[P,1] = 2\nA\\x = 1\n", "t.vxw:3: 'A' already has two-dimensional children"},
        MalformedCase{"% qvcase 1\nA @colour=red\n", "t.vxw:2: unknown attribute '@colour'"},
        MalformedCase{"% qvcase 1\nA @ = 1\n", "t.vxw:2: '@' without an attribute name"},
        MalformedCase{"% qvcase 1\nA @type\n", "t.vxw:2: attribute '@type' needs a value"},
        MalformedCase{"% qvcase 1\nA @7\n", "t.vxw:2: attribute '@7' needs a value"},
        MalformedCase{"% qvcase 1\nA @cat=\n", "t.vxw:2: missing value of attribute '@cat'"},
        MalformedCase{"% qvcase 1\nA @cat=ten\n", "t.vxw:2: attribute '@cat' needs an integer, not 'ten'"},
        MalformedCase{"% qvcase 1\nA @cat=\"10\"\n", "t.vxw:2: attribute '@cat' needs an integer, not '10'"},
        MalformedCase{"% qvcase 1\nA @full=\"x\"y\n", "t.vxw:2: unexpected text after the value of '@full'"},
        MalformedCase{"% qvcase 1\nA @values=B\\C\n", "t.vxw:2: '@values' names 'B\\C', which is not in the document"},
        MalformedCase{"% qvcase 1\nA = x\nB = 1\nC = \"\n",
                      "t.vxw:2: malformed value 'x'\nt.vxw:4: text without closing quote"}));

TEST(CaseParser, AttributeCountOfOneNodeIsBounded)
{
    std::string line = "A";
    // Builds one line with the attributes 1 to 1024, which is exactly the limit.
    for (int n = 1; n <= 1024; ++n) line += " @" + std::to_string(n) + "=1";
    auto full = Parse(line + " @1024=2\n");  // replacing one still fits
    EXPECT_EQ(full->Attribute(full->FindChild(CaseDocument::Root(), "A"), 1024).integer, 2);
    // The limit counts different attributes, so number 1025 is one too many, while the second
    // @1024 above replaced a value and added nothing.
    EXPECT_EQ(ErrorOf("% qvcase 1\n" + line + " @1025=1\n"), "t.vxw:2: more than 1024 attributes on one node");
}

TEST(CaseParser, ReadsFilesAndNamesUnreadableOnes)
{
    ParseResult missing = ParseCaseFile("/nonexistent/folder/x.vxw");
    ASSERT_FALSE(missing.ok());
    // No line was ever read, so the message carries line number 0; errors in the content start at
    // 1.
    EXPECT_EQ(missing.ErrorText(), "/nonexistent/folder/x.vxw:0: cannot read the file");
}

TEST(CaseParser, ManyChildrenAreFoundByName)
{
    std::string lines;
    // Every line repeats the path Data\Blocks, so the parser has to find the existing parents 5000
    // times and add just one new child to Blocks each time.
    for (int i = 0; i < 5000; ++i)
        lines += "Data\\Blocks\\B" + std::to_string(i) + "\\Output\\Q = " + std::to_string(i) + "\n";
    auto doc = Parse(lines);
    const NodeId blocks = doc->FindPath(CaseDocument::Root(), "Data\\Blocks");
    ASSERT_EQ(doc->ChildCount(blocks), 5000u);
    for (int i : {0, 7, 8, 9, 4999})
        EXPECT_EQ(ValueAt(*doc, "Data\\Blocks\\B" + std::to_string(i) + "\\Output\\Q").integer, i);
    // Position and name agree because children keep file order: B0 is at 0, so B4321 is at 4321.
    EXPECT_EQ(doc->Name(doc->ChildAt(blocks, 4321)), "B4321");
    EXPECT_EQ(doc->FindChild(blocks, "B5000"), kNoNode);
    // PathOf must be the reverse of FindPath: looking up a path and asking the node for its path
    // gives the same text back.
    EXPECT_EQ(doc->PathOf(doc->FindPath(CaseDocument::Root(), "Data\\Blocks\\B12\\Output\\Q")),
              "Data\\Blocks\\B12\\Output\\Q");
}

}  // namespace
}  // namespace qv::sim
