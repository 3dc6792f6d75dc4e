/*
 * Drives an object that stands in for the receiving end of an automation interface and checks what
 * it writes down and what it answers. A test builds VARIANT arguments, sends them by DISPID and
 * invocation flag through a dispatch driver, then compares the newest record, as one line of JSON,
 * with a literal text. Puts leave state behind that later gets are answered from, so the order of
 * calls within a test matters. The fixture tests share one way of setting up sink and driver; the
 * last two build their own sink to try its other modes.
 */
#include <gtest/gtest.h>

#include "qv/platform/bstr.h"
#include "qv/platform/dispatch_driver.h"
#include "qv/platform/variant.h"
#include "recording_sink.h"
#include "support/variants.h"

using qv::test::VariantArgs;
using qvclient::Json;
using qvclient::JsonLine;
using qvclient::RecordingSink;

namespace {

// The sink driven the way the server drives it: late-bound through a dispatch
// driver attached without a reference.
class RecordingSinkTest : public ::testing::Test {
protected:
    RecordingSinkTest() : sink("HTRI-TEST") { driver.Attach(&sink, false); }
    // The driver holds no reference to the sink, so it lets go before either member is destroyed.
    ~RecordingSinkTest() override { driver.Detach(); }

    HRESULT Call(DISPID dispid, WORD flags, const VariantArgs& args, VARIANT* result = nullptr)
    {
        return driver.Invoke(dispid, flags, args.args(), result);
    }
    std::string LastLine()
    {
        // Taking the records empties the sink, so earlier calls not looked at are dropped too and
        // the next LastLine sees newer calls only. Empty text means nothing was recorded since the
        // last take.
        auto records = sink.TakeRecords();
        return records.empty() ? std::string() : JsonLine(records.back());
    }

    // Declared before the driver, so the sink is destroyed after it and the attached pointer stays
    // valid for the driver's whole life.
    RecordingSink sink;
    qv::DispatchDriver driver;
};

}  // namespace

TEST_F(RecordingSinkTest, RecordsArgumentsInTheirWireTypes)
{
    VariantArgs block;
    // Integers and reals must stay apart in the record: I4(0) comes out as 0, while R8(1500.0)
    // further down comes out as 1500.0. A text without a string becomes null, not "".
    block.Text("B1").Text("HEATER").I4(0).I4(0).R8(1e35).Text(nullptr).I4(0);
    ASSERT_EQ(Call(58, DISPATCH_METHOD, block), S_OK);
    EXPECT_EQ(LastLine(), R"({"dispid":58,"kind":"method","name":"AddBlock","args":["B1","HEATER",0,0,1e+35,null,0]})");

    VariantArgs side;
    side.Text("E1").Text("HOT").Bool(true).Bool(false).R8(0.0002).R8(1500.0).R8(1.0);
    ASSERT_EQ(Call(116, DISPATCH_METHOD, side), S_OK);
    EXPECT_EQ(
        LastLine(),
        R"({"dispid":116,"kind":"method","name":"SetRigorousSide","args":["E1","HOT",true,false,0.0002,1500.0,1.0]})");
}

TEST_F(RecordingSinkTest, AnswersCountsAndLocationsFromTheLastPutOfThatBlock)
{
    VariantArgs put1, put2, putOther, getB1, getNone;
    // B1 is put twice and B2 last, so a get for B1 must answer 3: neither the replaced 2 nor the 7
    // of the most recent put.
    put1.Text("B1").I4(2);
    put2.Text("B1").I4(3);
    putOther.Text("B2").I4(7);
    getB1.Text("B1");
    getNone.Text("B9");
    Call(73, DISPATCH_PROPERTYPUT, put1);
    Call(73, DISPATCH_PROPERTYPUT, put2);
    Call(73, DISPATCH_PROPERTYPUT, putOther);
    EXPECT_EQ(LastLine(), R"({"dispid":73,"kind":"put","name":"FeedCount","args":["B2",7]})");

    qv::Variant result;
    ASSERT_EQ(Call(73, DISPATCH_PROPERTYGET, getB1, result.Receive()), S_OK);
    EXPECT_EQ(result.Type(), VT_I4);
    EXPECT_EQ(result.I4(), 3);
    EXPECT_EQ(LastLine(), R"({"dispid":73,"kind":"get","name":"FeedCount","args":["B1"],"result":3})");
    // The stored value belongs to the property as well as to the block: the 3 put as FeedCount
    // must not show up here.
    Call(74, DISPATCH_PROPERTYGET, getB1, result.Receive());
    EXPECT_EQ(result.I4(), 0) << "no ProductCount was put";
    // Drops the gets made so far, so the next LastLine can only report a call made after this
    // point.
    sink.TakeRecords();

    // A location never put is answered with an empty text of type VT_BSTR, where a count would be
    // 0.
    Call(174, DISPATCH_PROPERTYGET, getNone, result.Receive());
    ASSERT_EQ(result.Type(), VT_BSTR);
    EXPECT_EQ(result.Text(), "");
    EXPECT_EQ(LastLine(), R"({"dispid":174,"kind":"get","name":"HotSideLocation","args":["B9"],"result":""})");
    VariantArgs putShell;
    putShell.Text("B9").Text("SHELL");
    Call(174, DISPATCH_PROPERTYPUT, putShell);
    // Some automation clients set both flags, because their syntax cannot tell a property read
    // from a method call. The sink has to answer this as a get.
    Call(174, DISPATCH_PROPERTYGET | DISPATCH_METHOD, getNone, result.Receive());
    EXPECT_EQ(result.Text(), "SHELL");

    // The answer is the text the fixture gave to the sink's constructor.
    Call(173, DISPATCH_METHOD, VariantArgs(), result.Receive());
    EXPECT_EQ(result.Text(), "HTRI-TEST");
}

TEST_F(RecordingSinkTest, ReadsNumberListsThroughTheirReferenceForTheirCount)
{
    double u[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9.5};
    // The VARIANT carries just the address of the first double. The length is known only from the
    // count argument that follows, here 9.
    VariantArgs phase;
    phase.Text("E1").Ref(VT_R8, u).I4(9);
    qv::Variant result;
    Call(152, DISPATCH_METHOD, phase, result.Receive());
    EXPECT_EQ(result.Type(), VT_BOOL);
    EXPECT_EQ(LastLine(), R"({"dispid":152,"kind":"method","name":"SetPhaseUValues",)"
                          R"("args":["E1",[1.0,2.0,3.0,4.0,5.0,6.0,7.0,8.0,9.5],9],"result":true})");

    // The densities hold one value more than the count of 2, so 99.0 must be missing from the
    // record. One count governs both lists.
    double flows[2] = {1.5, 0.25}, densities[3] = {800.0, 2.0, 99.0};
    VariantArgs sub;
    sub.Text("S1").Ref(VT_R8, flows).Ref(VT_R8, densities).I4(2);
    Call(167, DISPATCH_METHOD, sub);
    EXPECT_EQ(LastLine(), R"({"dispid":167,"kind":"method","name":"SetSubstreamFlows",)"
                          R"("args":["S1",[1.5,0.25],[800.0,2.0],2]})");

    // A count of 0 gives two empty lists, not null, although both pointers are valid.
    VariantArgs none;
    none.Text("S2").Ref(VT_R8, flows).Ref(VT_R8, densities).I4(0);
    Call(167, DISPATCH_METHOD, none);
    EXPECT_EQ(LastLine(), R"({"dispid":167,"kind":"method","name":"SetSubstreamFlows","args":["S2",[],[],0]})");
}

TEST_F(RecordingSinkTest, ReadsTextPassedByReference)
{
    // The utility is left without a text and must be recorded as null, while the three filled ones
    // are read through their BSTR pointers.
    qv::Bstr name("G1"), id("G1"), type("GASMACHN"), utility;
    VariantArgs stage;
    stage.Ref(VT_BSTR, name.InOut())
        .Ref(VT_BSTR, id.InOut())
        .Ref(VT_BSTR, type.InOut())
        .I4(2)
        .I4(1)
        .R8(400.0)
        .R8(2e5)
        .R8(310.0)
        .R8(1.9e5)
        .R8(-5000.0)
        .Ref(VT_BSTR, utility.InOut())
        .R8(1e35);
    Call(140, DISPATCH_METHOD, stage);
    EXPECT_EQ(LastLine(), R"({"dispid":140,"kind":"method","name":"AddGasMachineStage","args":["G1","G1",)"
                          R"("GASMACHN",2,1,400.0,200000.0,310.0,190000.0,-5000.0,null,1e+35]})");
}

TEST_F(RecordingSinkTest, TextThatIsNotUtf8IsKeptWithAReplacementCharacter)
{
    // A lone E9 byte is a Latin-1 letter but not valid UTF-8. The get must still find the 4 put
    // under the same bytes, although the record cannot hold them unchanged.
    VariantArgs put, get;
    put.Text("B\xE9").I4(4);
    get.Text("B\xE9");
    Call(74, DISPATCH_PROPERTYPUT, put);
    VARIANT result;
    VariantInit(&result);
    ASSERT_EQ(Call(74, DISPATCH_PROPERTYGET, get, &result), S_OK);
    EXPECT_EQ(result.lVal, 4);
    // Written as an ordinary literal because a raw one would keep the escapes as typed. EF BF BD
    // is U+FFFD, the replacement character, in UTF-8.
    EXPECT_EQ(LastLine(), "{\"dispid\":74,\"kind\":\"get\",\"name\":\"ProductCount\",\"args\":[\"B\xEF\xBF\xBD\"],"
                          "\"result\":4}");
}

TEST_F(RecordingSinkTest, AnUnknownDispidIsRecordedAndRefused)
{
    VariantArgs args;
    args.Text("X").I4(1);
    EXPECT_EQ(Call(999, DISPATCH_METHOD, args), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(LastLine(), R"({"dispid":999,"kind":"method","name":null,"args":["X",1]})");
}

TEST_F(RecordingSinkTest, ReferencesTakenThroughQueryInterfaceAreCounted)
{
    IDispatch* again = nullptr;
    ASSERT_EQ(sink.QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&again)), S_OK);
    // The count is 1 and not 2 because the attached driver was never counted. After the Release it
    // is 0 and the sink lives on, being a plain member of the fixture.
    EXPECT_EQ(sink.references(), 1u);
    again->Release();
    EXPECT_EQ(sink.references(), 0u);
    // Starts as a non-null pointer so that the null check below proves QueryInterface cleared it
    // on failure, as COM requires.
    void* other = reinterpret_cast<void*>(1);
    EXPECT_EQ(sink.QueryInterface(IID_IClassFactory, &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
}

TEST(RecordingSinkForms, CheckedFormsMarkWhatTheProtocolDoesNotExpect)
{
    RecordingSink checked({}, qvclient::ArgumentForms::Checked);
    qv::DispatchDriver driver;
    driver.Attach(&checked, false);
    VariantArgs realForCount, tooFew, right;
    // The third argument is a real where AddBlock takes an integer. VT_R8 is type number 5, hence
    // "<bad vt 5>" in that place, with the arguments around it recorded as usual.
    realForCount.Text("B1").Text("HEATER").R8(1.0).I4(0).R8(1e35).Text(nullptr).I4(0);
    tooFew.Text("S1");
    right.Text("B1").I4(2);
    driver.Invoke(58, DISPATCH_METHOD, realForCount.args(), nullptr);
    driver.Invoke(120, DISPATCH_METHOD, tooFew.args(), nullptr);
    driver.Invoke(73, DISPATCH_PROPERTYPUT, right.args(), nullptr);
    driver.Detach();
    const std::vector<Json> records = checked.TakeRecords();
    ASSERT_EQ(records.size(), 3u);
    // Compared as parsed JSON, so the spelling 1e35 matches whatever way the number is written
    // out.
    EXPECT_EQ(records[0]["args"], Json::parse(R"(["B1","HEATER","<bad vt 5>",0,1e35,null,0])"));
    EXPECT_EQ(records[1]["args"], Json::parse(R"(["<bad argument count or put form>","S1"])"));
    EXPECT_EQ(records[2]["args"], Json::parse(R"(["B1",2])")) << "a put through the driver has its named argument";
}

TEST(RecordingSinkForms, ACountOnlySinkStillAnswersAndFailsAsTold)
{
    RecordingSink counting;
    // No records are kept in this mode, yet puts must still be remembered and calls counted.
    counting.SetCountOnly(true);
    counting.SetFailingCall("ProductCount");
    qv::DispatchDriver driver;
    driver.Attach(&counting, false);
    VariantArgs put, get;
    put.Text("B1").I4(5);
    get.Text("B1");
    qv::Variant result;
    EXPECT_EQ(driver.Invoke(73, DISPATCH_PROPERTYPUT, put.args(), nullptr), S_OK);
    EXPECT_EQ(driver.Invoke(73, DISPATCH_PROPERTYGET, get.args(), result.Receive()), S_OK);
    EXPECT_EQ(result.I4(), 5) << "the count put before is answered";
    EXPECT_EQ(driver.Invoke(74, DISPATCH_PROPERTYGET, get.args(), result.Receive()), E_FAIL);
    driver.Detach();
    // The put, the answered get and the failed get all count.
    EXPECT_EQ(counting.callCount(), 3u);
    EXPECT_TRUE(counting.Records().empty());
}
