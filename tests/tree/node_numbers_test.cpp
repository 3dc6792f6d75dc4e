/*
 * Checks how reals, integers, child counts and unit categories are read from simulator tree nodes,
 * and what comes back when there is nothing to read. The fixture loads a small tree from text, and
 * its tests compare both the results and the log, so a silent miss and a warned one count as
 * different outcomes. The last test leaves the fixture aside: it hands NodeNumber a hand-written
 * node that records how it was asked for its value.
 */
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/sim_case.h"

namespace qv {
namespace {

using Lines = std::vector<std::string>;

class NodeNumbers : public test::SimCase {
protected:
    void SetUp() override
    {
        // The order of these lines is the order of the children: the index reads expect TEMP at 0
        // and COUNT at 3, and ChildCount expects six, so a child added or moved here changes those
        // results. Each child is one case: a real with a unit, a real whose unit flag is 0, text
        // with a text category, an integer without attributes, a failing read and a node without a
        // value.
        Load("Data\\Streams\\S1\\Output\\TEMP = 350.15 @unit @cat=22\n"
             "Data\\Streams\\S1\\Output\\PRES = 101325.0 @unit=0 @cat=20\n"
             "Data\\Streams\\S1\\Output\\LABEL = \"hot\" @2=\"22\"\n"
             "Data\\Streams\\S1\\Output\\COUNT = 7\n"
             "Data\\Streams\\S1\\Output\\BROKEN = !error @unit @cat=22\n"
             "Data\\Streams\\S1\\Output\\EMPTY\n");
    }
    static constexpr const char* kOutput = "Data\\Streams\\S1\\Output";
};

TEST_F(NodeNumbers, RealsAndTheirMissingMarker)
{
    const ComPtr<ISimNode> output = Node(kOutput);
    const struct {
        const char* child;
        double number;
    } cases[] = {
        {"TEMP", 350.15},                           // carries a unit: read in unit 1 of category 22
        {"PRES", 101325.0},                         // attribute 3 is 0: the plain value
        {"LABEL", kMissing},  {"COUNT", kMissing},  // an integer is no real
        {"BROKEN", kMissing}, {"EMPTY", kMissing},
    };
    // The object returned by NodeItem lives until the end of the statement, so the raw pointer
    // from Get() stays valid during the call. Doubles are compared exactly, which also means
    // kMissing must be a value equal to itself, not a NaN.
    for (const auto& c : cases)
        EXPECT_EQ(session.connection.tree.NodeNumber(session.connection.tree.NodeItem(output.Get(), c.child).Get()),
                  c.number)
            << c.child;
    EXPECT_EQ(session.connection.tree.NodeNumber(nullptr), kMissing);
    // Even the failing read of BROKEN and the null node leave no line in the log.
    EXPECT_EQ(log.LogLines(), Lines{});
}

TEST_F(NodeNumbers, NumberAtAPath)
{
    const ComPtr<ISimNode> output = Node(kOutput);
    EXPECT_EQ(
        session.connection.tree.NodeNumberAt(session.connection.rootNode.Get(), "Data\\Streams\\S1\\Output\\TEMP"),
        350.15);
    // The path is relative to the start node: a bare child name works from Output, the full path
    // from the root.
    EXPECT_EQ(session.connection.tree.NodeNumberAt(output.Get(), "PRES"), 101325.0);
    EXPECT_EQ(session.connection.tree.NodeNumberAt(output.Get(), "LABEL"), kMissing);
    // A node that is found but holds no real gives the marker without a warning; the lookups that
    // fail below are logged.
    EXPECT_EQ(log.LogLines(), Lines{});
    EXPECT_EQ(
        session.connection.tree.NodeNumberAt(session.connection.rootNode.Get(), "Data\\Streams\\S1\\Output\\FLOW"),
        kMissing);
    // The %s shows that a path reaches the log as plain data: the expected line repeats it
    // unchanged.
    EXPECT_EQ(session.connection.tree.NodeNumberAt(output.Get(), "FLOW\\%s"), kMissing);
    // The third argument replaces the path in the warning: QCALC is looked up, but B1\Output\QCALC
    // is reported.
    EXPECT_EQ(session.connection.tree.NodeNumberAt(output.Get(), "QCALC", "B1\\Output\\QCALC"), kMissing);
    EXPECT_EQ(log.LogLines(),
              (Lines{"WARNING  : Could not find node Data\\Streams\\S1\\Output\\FLOW",
                     "WARNING  : Could not find node FLOW\\%s", "WARNING  : Could not find node B1\\Output\\QCALC"}));
    EXPECT_EQ(session.connection.tree.NodeNumberAt(nullptr, "TEMP"), kMissing) << "no start: nothing to look below";
    // Still the three lines from above: a null start adds no warning.
    EXPECT_EQ(log.LogLines().size(), 3u);
}

TEST_F(NodeNumbers, IntegersAndChildCounts)
{
    const ComPtr<ISimNode> output = Node(kOutput);
    const ComPtr<ISimNodeList> list = session.connection.tree.Children(output.Get());
    EXPECT_EQ(session.connection.tree.NodeInteger(session.connection.tree.NodeItem(output.Get(), "COUNT").Get()), 7);
    // A real is not converted: TEMP gives 0, not 350. A failed read and a null node give the same
    // 0, so the result alone cannot tell them from a stored 0.
    EXPECT_EQ(session.connection.tree.NodeInteger(session.connection.tree.NodeItem(output.Get(), "TEMP").Get()), 0);
    EXPECT_EQ(session.connection.tree.NodeInteger(session.connection.tree.NodeItem(output.Get(), "BROKEN").Get()), 0);
    EXPECT_EQ(session.connection.tree.NodeInteger(nullptr), 0);
    EXPECT_EQ(session.connection.tree.ChildCount(output.Get()), 6);
    EXPECT_EQ(session.connection.tree.ChildCount(list.Get()), 6);
    // The casts choose between the node and the list overload; a bare nullptr would fit both and
    // not compile.
    EXPECT_EQ(session.connection.tree.ChildCount(static_cast<ISimNode*>(nullptr)), 0);
    EXPECT_EQ(session.connection.tree.ChildCount(static_cast<ISimNodeList*>(nullptr)), 0);
    EXPECT_EQ(log.LogLines(), Lines{});
}

TEST_F(NodeNumbers, UnitCategories)
{
    const ComPtr<ISimNode> output = Node(kOutput);
    EXPECT_EQ(
        session.connection.tree.NodeUnitCategory(session.connection.rootNode.Get(), "Data\\Streams\\S1\\Output\\TEMP"),
        22);
    // The category is reported although the unit flag of PRES is 0; the two attributes are read
    // independently here.
    EXPECT_EQ(session.connection.tree.NodeUnitCategory(output.Get(), "PRES"), 20);
    EXPECT_EQ(session.connection.tree.NodeUnitCategory(output.Get(), "LABEL"), -1);  // a text category
    EXPECT_EQ(session.connection.tree.NodeUnitCategory(output.Get(), "COUNT"), -1);  // none set
    EXPECT_EQ(session.connection.tree.ChildUnitCategory(output.Get(), 0), 22);
    EXPECT_EQ(session.connection.tree.ChildUnitCategory(output.Get(), 3), -1);
    // The six children have indexes 0 to 5, so 6 is the first one past the end. It is silent,
    // unlike the unknown path FLOW below.
    EXPECT_EQ(session.connection.tree.ChildUnitCategory(output.Get(), 6), -1);
    EXPECT_EQ(session.connection.tree.ChildUnitCategory(nullptr, 0), -1);
    EXPECT_EQ(log.LogLines(), Lines{});
    EXPECT_EQ(session.connection.tree.NodeUnitCategory(output.Get(), "FLOW"), -1);
    EXPECT_EQ(log.LogLines(), Lines{"WARNING  : Could not find node FLOW"});
}

// A node that answers the reads NodeNumber makes, and remembers which unit it
// was asked for, to tell the unit read from the plain one.
class UnitProbeNode : public ISimNode {
public:
    std::map<int, std::int32_t> intAttributes;
    // -2 means the read in units was never called; it differs from the -1 that stands for a
    // missing category elsewhere.
    int askedCategory = -2, askedUnit = -2;
    static constexpr double kPlainValue = 1.5, kValueInUnits = 2.5;

    HRESULT STDMETHODCALLTYPE GetNodeAttribute(int attribute, VARIANT, VARIANT* value) override
    {
        // An attribute that is not in the map stays VT_EMPTY with S_OK, so it looks unset rather
        // than failed.
        VariantInit(value);
        if (auto it = intAttributes.find(attribute); it != intAttributes.end()) {
            value->vt = VT_I4;
            value->lVal = it->second;
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetNodeValue(VARIANT, VARIANT* value) override { return Real(kPlainValue, value); }
    HRESULT STDMETHODCALLTYPE GetValueInUnits(int category, int unit, VARIANT* value) override
    {
        askedCategory = category;
        askedUnit = unit;
        return Real(kValueInUnits, value);
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override
    {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // The count is constant because the probes live on the test's stack: their scope ends them,
    // and Release must not delete them.
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetNodeName(VARIANT, BSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetChildren(ISimNodeList**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE LookupPath(BSTR, ISimNode**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE HighlightNode() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ClearHighlights() override { return E_NOTIMPL; }

private:
    static HRESULT Real(double number, VARIANT* value)
    {
        VariantInit(value);
        value->vt = VT_R8;
        value->dblVal = number;
        return S_OK;
    }
};

TEST(NodeNumber, ValueWithAUnitIsReadInUnitOneOfItsCategory)
{
    const CQueryVireo session;
    UnitProbeNode withCategory;
    withCategory.intAttributes = {{kAttrHasUnit, 1}, {kAttrUnitCategory, 13}};
    EXPECT_EQ(session.connection.tree.NodeNumber(&withCategory), UnitProbeNode::kValueInUnits);
    EXPECT_EQ(withCategory.askedCategory, 13);
    EXPECT_EQ(withCategory.askedUnit, 1);

    // A missing category travels as the unsigned 16-bit form of -1.
    UnitProbeNode withoutCategory;
    // The flag is 5 instead of 1 and still selects the read in units.
    withoutCategory.intAttributes = {{kAttrHasUnit, 5}};
    EXPECT_EQ(session.connection.tree.NodeNumber(&withoutCategory), UnitProbeNode::kValueInUnits);
    // -1 in 16 bits is 0xFFFF, which widens without a sign to 65535.
    EXPECT_EQ(withoutCategory.askedCategory, 65535);

    UnitProbeNode unitless;
    // A category is set, yet the flag of 0 alone decides for the plain read.
    unitless.intAttributes = {{kAttrHasUnit, 0}, {kAttrUnitCategory, 13}};
    EXPECT_EQ(session.connection.tree.NodeNumber(&unitless), UnitProbeNode::kPlainValue);
    EXPECT_EQ(unitless.askedCategory, -2);  // never asked
}

}  // namespace
}  // namespace qv
