// The tree operations over a loaded case: names, values, attributes, unit
// reads, lookups, child lists (one- and two-dimensional) and their errors,
// highlights, and the live-reference count.
#include "sim_test_support.h"

namespace qv::sim::testing {
namespace {

// The case shared by the tests here, which depend on its order and gaps. The children of Output
// are STR_MAIN, NOTE, BROKEN, NONE and OPT, in that order, and the curve has three items of a
// possible four, since PRES at point 2 is left out.
constexpr const char* kCase = "Data\\Streams\\S1 @type=MATERIAL @full=H1.S1 @12=!error\n"
                              "Data\\Streams\\S1\\Output\\STR_MAIN\\TEMP\\MIXED = 350.15 @unit @cat=22\n"
                              "Data\\Streams\\S1\\Output\\STR_MAIN\\MWMX\\MIXED = 18\n"
                              "Data\\Streams\\S1\\Output\\NOTE = \"warm\"\n"
                              "Data\\Streams\\S1\\Output\\BROKEN = !error\n"
                              "Data\\Streams\\S1\\Output\\NONE\n"
                              "Data\\Streams\\S1\\Output\\OPT = \"A\" @values=Data\\Lists\\OPT\n"
                              "Data\\Lists\\OPT\\A\nData\\Lists\\OPT\\B\n"
                              "Data\\Blocks\\B1 @type=HEATER\n"
                              "Data\\Blocks\\B1\\Curve\\[TEMP,1] = 351.2\n"
                              "Data\\Blocks\\B1\\Curve\\[PRES,1] = 101325.0\n"
                              "Data\\Blocks\\B1\\Curve\\[TEMP,2] = 360.5\n";

// Passes an empty VARIANT for the optional argument and turns the returned BSTR into a std::string
// for comparison.
std::string NameOf(ISimNode* node)
{
    BSTR name = nullptr;
    EXPECT_EQ(node->GetNodeName(Empty(), &name), S_OK);
    return Take(name);
}

TEST(NodeOperations, ValuesArriveAsTheirAutomationTypes)
{
    Simulator sim;
    ASSERT_EQ(sim.Load(kCase), "");
    // The result code and the variant type are checked separately, because either one alone would
    // let different outcomes look the same.
    struct Expect {
        const char* path;
        VARTYPE vt;
        HRESULT hr;
    };
    // The last two rows both leave VT_EMPTY behind. Only the HRESULT tells a node without a value
    // (S_OK) from one whose value is an error (E_FAIL).
    const Expect table[] = {
        {"Data\\Streams\\S1\\Output\\STR_MAIN\\TEMP\\MIXED", VT_R8, S_OK},
        {"Data\\Streams\\S1\\Output\\STR_MAIN\\MWMX\\MIXED", VT_I4, S_OK},
        {"Data\\Streams\\S1\\Output\\NOTE", VT_BSTR, S_OK},
        {"Data\\Streams\\S1\\Output\\NONE", VT_EMPTY, S_OK},
        {"Data\\Streams\\S1\\Output\\BROKEN", VT_EMPTY, E_FAIL},
    };
    for (const Expect& e : table) {
        ComPtr<ISimNode> node = sim.Find(e.path);
        // The path is printed because the loop runs one check for all rows; a missing node ends
        // the test before it is dereferenced.
        ASSERT_TRUE(node) << e.path;
        qv::Variant v;
        EXPECT_EQ(node->GetNodeValue(Empty(), v.Receive()), e.hr) << e.path;
        EXPECT_EQ(v.Get().vt, e.vt) << e.path;
    }
    qv::Variant text;
    sim.Find("Data\\Streams\\S1\\Output\\NOTE")->GetNodeValue(Empty(), text.Receive());
    EXPECT_EQ(qv::sys::FromBstr(text.Get().bstrVal), "warm");
    EXPECT_EQ(NameOf(sim.Find("Data\\Streams\\S1").Get()), "S1");
}

TEST(NodeOperations, AttributesReadAsWrittenAndUnsetReadsEmpty)
{
    Simulator sim;
    ASSERT_EQ(sim.Load(kCase), "");
    ComPtr<ISimNode> s1 = sim.Find("Data\\Streams\\S1");
    qv::Variant type, full, unset, broken;
    EXPECT_EQ(s1->GetNodeAttribute(kAttrRecordType, Empty(), type.Receive()), S_OK);
    EXPECT_EQ(qv::sys::FromBstr(type.Get().bstrVal), "MATERIAL");
    EXPECT_EQ(s1->GetNodeAttribute(kAttrFullName, Empty(), full.Receive()), S_OK);
    EXPECT_EQ(qv::sys::FromBstr(full.Get().bstrVal), "H1.S1");
    // S1 has no @cat, and reading it succeeds with VT_EMPTY, so a caller must look at the type to
    // see that an attribute is unset.
    EXPECT_EQ(s1->GetNodeAttribute(kAttrUnitCategory, Empty(), unset.Receive()), S_OK);
    EXPECT_EQ(unset.Get().vt, VT_EMPTY);
    // The case gives attribute 12 as !error. Such an attribute makes the read itself fail, unlike
    // one that is merely unset.
    EXPECT_TRUE(FAILED(s1->GetNodeAttribute(kAttrStatus, Empty(), broken.Receive())));

    ComPtr<ISimNode> temp = sim.Find("Data\\Streams\\S1\\Output\\STR_MAIN\\TEMP\\MIXED");
    qv::Variant cat, unit;
    temp->GetNodeAttribute(kAttrUnitCategory, Empty(), cat.Receive());
    temp->GetNodeAttribute(kAttrHasUnit, Empty(), unit.Receive());
    EXPECT_EQ(cat.Get().vt, VT_I4);
    EXPECT_EQ(cat.Get().lVal, 22);
    // The case writes a bare @unit, which reads back as the integer 1.
    EXPECT_EQ(unit.Get().lVal, 1);

    // Attribute 5 is an object: the node listing the allowed values.
    qv::Variant allowed;
    ASSERT_EQ(
        sim.Find("Data\\Streams\\S1\\Output\\OPT")->GetNodeAttribute(kAttrAllowedValues, Empty(), allowed.Receive()),
        S_OK);
    ASSERT_EQ(allowed.Get().vt, VT_DISPATCH);
    // The variant still holds its own reference to the object, so the pointer is shared and not
    // taken over, and is then asked for the node interface.
    ComPtr<ISimNode> list = ComPtr<IDispatch>::Share(allowed.Get().pdispVal).As<ISimNode>(IID_ISimNode);
    ASSERT_TRUE(list);
    EXPECT_EQ(NameOf(list.Get()), "OPT");
}

TEST(NodeOperations, UnitReadsGiveTheStoredValueInUnitOneOnly)
{
    Simulator sim;
    ASSERT_EQ(sim.Load(kCase), "");
    ComPtr<ISimNode> temp = sim.Find("Data\\Streams\\S1\\Output\\STR_MAIN\\TEMP\\MIXED");
    qv::Variant k, other;
    // Category 22 is the one written in the case. Unit 1 returns the stored number as it stands,
    // 350.15, without conversion.
    EXPECT_EQ(temp->GetValueInUnits(22, 1, k.Receive()), S_OK);
    EXPECT_EQ(k.Get().vt, VT_R8);
    EXPECT_EQ(k.Get().dblVal, 350.15);
    // No other unit is converted: unit 2 is refused, and the result stays empty so that the stored
    // value cannot be mistaken for a converted one.
    EXPECT_TRUE(FAILED(temp->GetValueInUnits(22, 2, other.Receive())));
    EXPECT_EQ(other.Get().vt, VT_EMPTY);
    qv::Variant broken;
    // Unit 1 is valid here, yet the call fails because the node's own value is an error.
    EXPECT_TRUE(FAILED(sim.Find("Data\\Streams\\S1\\Output\\BROKEN")->GetValueInUnits(0, 1, broken.Receive())));
}

TEST(NodeOperations, LookupsAreRelativeAndFailForMissingNodes)
{
    Simulator sim;
    ASSERT_EQ(sim.Load(kCase), "");
    ComPtr<ISimNode> s1 = sim.Find("Data\\Streams\\S1");
    ComPtr<ISimNode> mw;
    // The path starts at S1, not at the root, so it leaves out Data\Streams\S1.
    EXPECT_EQ(s1->LookupPath(BstrArg("Output\\STR_MAIN\\MWMX\\MIXED"), mw.Receive()), S_OK);
    EXPECT_TRUE(mw);
    // In turn: an unknown child, an empty path, an empty name between two backslashes, and a wrong
    // letter case. The last shows that names are matched case-sensitively, as the node is called
    // Output. In each case the out pointer has to stay null.
    for (const char* missing : {"Output\\NOPE", "", "Output\\\\NOTE", "OUTPUT\\NOTE"}) {
        ComPtr<ISimNode> none;
        EXPECT_TRUE(FAILED(s1->LookupPath(BstrArg(missing), none.Receive()))) << missing;
        EXPECT_FALSE(none) << missing;
    }
    ComPtr<ISimNode> none;
    // Wrong arguments have their own codes, E_INVALIDARG for a null path and E_POINTER for a null
    // result, so they can be told from a node that does not exist.
    EXPECT_EQ(s1->LookupPath(nullptr, none.Receive()), E_INVALIDARG);
    EXPECT_EQ(s1->LookupPath(BstrArg("Output"), nullptr), E_POINTER);
}

TEST(NodeOperations, OneDimensionalListsByNameAndPosition)
{
    Simulator sim;
    ASSERT_EQ(sim.Load(kCase), "");
    ComPtr<ISimNodeList> out;
    ASSERT_EQ(sim.Find("Data\\Streams\\S1\\Output")->GetChildren(out.Receive()), S_OK);
    int count = 0, size = 0, bad = 0;
    EXPECT_EQ(out->ListCount(&count), S_OK);
    EXPECT_EQ(count, 5);
    // In a one-dimensional list dimension 0 has the same size as the list itself, and asking for
    // dimension 1 fails.
    EXPECT_EQ(out->ListDimensionSize(0, &size), S_OK);
    EXPECT_EQ(size, 5);
    EXPECT_TRUE(FAILED(out->ListDimensionSize(1, &bad)));

    VARIANT name = Empty(), index = Empty(), wrong = Empty();
    BstrArg note("NOTE");
    name.vt = VT_BSTR;
    // The VARIANT only borrows the string from note, which must therefore outlive each call that
    // uses it; the VARIANT is not cleared for the same reason.
    name.bstrVal = note;
    index.vt = VT_I4;
    // Positions start at 0: STR_MAIN is 0, NOTE is 1 and BROKEN is 2.
    index.lVal = 2;
    wrong.vt = VT_R8;
    ComPtr<ISimNode> byName, byIndex, missing, mistyped, tooMany;
    EXPECT_EQ(out->ListItem(name, Empty(), Empty(), Empty(), Empty(), byName.Receive()), S_OK);
    EXPECT_EQ(NameOf(byName.Get()), "NOTE");
    EXPECT_EQ(out->ListItem(index, Empty(), Empty(), Empty(), Empty(), byIndex.Receive()), S_OK);
    EXPECT_EQ(NameOf(byIndex.Get()), "BROKEN");
    // With five children the last position is 4, so 5 is the first one out of range.
    index.lVal = 5;
    EXPECT_TRUE(FAILED(out->ListItem(index, Empty(), Empty(), Empty(), Empty(), missing.Receive())));
    EXPECT_FALSE(missing);
    // Only a name or an integer selects an item. A floating-point index is refused as a type
    // mismatch and is not rounded to a position.
    EXPECT_EQ(out->ListItem(wrong, Empty(), Empty(), Empty(), Empty(), mistyped.Receive()), DISP_E_TYPEMISMATCH);
    // A second index is refused in a one-dimensional list instead of being ignored.
    EXPECT_TRUE(FAILED(out->ListItem(name, name, Empty(), Empty(), Empty(), tooMany.Receive())));

    BSTR label = nullptr;
    EXPECT_EQ(out->ListLabel(0, 1, Empty(), &label), S_OK);
    EXPECT_EQ(Take(label), "NOTE");
    EXPECT_TRUE(FAILED(out->ListLabel(0, 9, Empty(), &label)));
    // The variable was used for the label before, so the failing call itself has to leave null in
    // it; otherwise the caller could use an old string.
    EXPECT_EQ(label, nullptr);

    // A leaf has no child list.
    ComPtr<ISimNodeList> none;
    EXPECT_TRUE(FAILED(sim.Find("Data\\Streams\\S1\\Output\\NOTE")->GetChildren(none.Receive())));
    EXPECT_FALSE(none);
}

TEST(NodeOperations, TwoDimensionalListsByLabelsAndLabelPositions)
{
    Simulator sim;
    ASSERT_EQ(sim.Load(kCase), "");
    ComPtr<ISimNodeList> curve;
    ASSERT_EQ(sim.Find("Data\\Blocks\\B1\\Curve")->GetChildren(curve.Receive()), S_OK);
    int count = 0, props = 0, points = 0, bad = 0;
    curve->ListCount(&count);
    curve->ListDimensionSize(0, &props);
    curve->ListDimensionSize(1, &points);
    // The list holds the three written items, although two properties by two points would allow
    // four. A caller cannot multiply the dimension sizes to get the count.
    EXPECT_EQ(count, 3);
    EXPECT_EQ(props, 2);
    EXPECT_EQ(points, 2);
    EXPECT_TRUE(FAILED(curve->ListDimensionSize(2, &bad)));
    BSTR label = nullptr;
    // The first argument is the dimension and the second the position in it, so this asks for the
    // second property and the call below for the second point.
    curve->ListLabel(0, 1, Empty(), &label);
    EXPECT_EQ(Take(label), "PRES");
    curve->ListLabel(1, 1, Empty(), &label);
    EXPECT_EQ(Take(label), "2");

    BstrArg temp("TEMP"), two("2"), pres("PRES");
    VARIANT a = Empty(), b = Empty();
    a.vt = VT_BSTR;
    a.bstrVal = temp;
    b.vt = VT_BSTR;
    b.bstrVal = two;
    ComPtr<ISimNode> byLabels, byPositions, absent;
    // Two text indices select by labels, property first and point second.
    ASSERT_EQ(curve->ListItem(a, b, Empty(), Empty(), Empty(), byLabels.Receive()), S_OK);
    qv::Variant v;
    byLabels->GetNodeValue(Empty(), v.Receive());
    EXPECT_EQ(v.Get().dblVal, 360.5);
    EXPECT_EQ(NameOf(byLabels.Get()), "[TEMP,2]");
    VARIANT i = Empty(), j = Empty();
    // Integer indices are zero-based label positions: 1 is PRES and 0 is point 1, so the item read
    // is 101325.0.
    i.vt = j.vt = VT_I4;
    i.lVal = 1;
    j.lVal = 0;
    ASSERT_EQ(curve->ListItem(i, j, Empty(), Empty(), Empty(), byPositions.Receive()), S_OK);
    qv::Variant p;
    byPositions->GetNodeValue(Empty(), p.Receive());
    EXPECT_EQ(p.Get().dblVal, 101325.0);
    a.bstrVal = pres;  // PRES at point 2 was never written
    EXPECT_TRUE(FAILED(curve->ListItem(a, b, Empty(), Empty(), Empty(), absent.Receive())));
    EXPECT_FALSE(absent);
}

TEST(NodeOperations, HighlightsAccumulateUntilCleared)
{
    Simulator sim;
    ASSERT_EQ(sim.Load(kCase), "");
    EXPECT_EQ(sim.Find("Data\\Blocks\\B1")->HighlightNode(), S_OK);
    EXPECT_EQ(sim.Find("Data\\Streams\\S1")->HighlightNode(), S_OK);
    BSTR paths = nullptr;
    sim.control->Highlights(&paths);
    // One path per line, in the order in which the nodes were highlighted.
    EXPECT_EQ(Take(paths), "Data\\Blocks\\B1\nData\\Streams\\S1\n");
    EXPECT_EQ(sim.Root()->ClearHighlights(), S_OK);
    sim.control->Highlights(&paths);
    EXPECT_EQ(Take(paths), "");
    // The record keeps operations in the order they were made and doubles each backslash as JSON
    // requires. The lookups by which Find and Root got the nodes leave no line, and neither does
    // reading the highlights.
    EXPECT_EQ(sim.Calls(), "{\"call\":\"HighlightNode\",\"path\":\"Data\\\\Blocks\\\\B1\"}\n"
                           "{\"call\":\"HighlightNode\",\"path\":\"Data\\\\Streams\\\\S1\"}\n"
                           "{\"call\":\"ClearHighlights\"}\n");
}

TEST(NodeOperations, LiveReferencesCountNodesAndListsBackToZero)
{
    // The absolute counts below hold only if earlier tests have released everything.
    ASSERT_EQ(Live(), 0);
    ComPtr<ISimNode> survivor;
    {
        Simulator sim;
        ASSERT_EQ(sim.Load(kCase), "");
        ComPtr<ISimNode> root = sim.Root();
        ComPtr<ISimNodeList> children;
        root->GetChildren(children.Receive());
        // One for the root node and one for its child list. The simulator object itself is not
        // part of this count.
        EXPECT_EQ(Live(), 2);
        qv::Variant allowed;
        sim.Find("Data\\Streams\\S1\\Output\\OPT")->GetNodeAttribute(kAttrAllowedValues, Empty(), allowed.Receive());
        // The node found for OPT is a temporary and is gone after the statement; the third
        // reference is the list node that the variant holds.
        EXPECT_EQ(Live(), 3);
        LONG reported = 0;
        sim.control->LiveReferences(&reported);
        EXPECT_EQ(reported, 3);
        // Kept beyond the block on purpose: leaving the block releases the other three references
        // and the simulator, and this one remains.
        survivor = sim.Find("Data\\Streams\\S1\\Output\\NOTE");
    }
    // A node may outlive its simulator and still be read.
    EXPECT_EQ(Live(), 1);
    qv::Variant v;
    EXPECT_EQ(survivor->GetNodeValue(Empty(), v.Receive()), S_OK);
    EXPECT_EQ(qv::sys::FromBstr(v.Get().bstrVal), "warm");
    survivor.Reset();
    EXPECT_EQ(Live(), 0);
}

}  // namespace
}  // namespace qv::sim::testing
