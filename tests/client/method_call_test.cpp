/*
 * Checks how MethodCall turns named JSON arguments into an automation call and its results back
 * into JSON. The tests look a method up with FindMethod, build a MethodCall, see that error() is
 * empty, invoke it on a FakeServer and read Results(). The fake's callback sees the arguments in
 * declared order and can write through the references, so both directions are covered. The last
 * test stops after construction, since bad arguments are reported there already.
 */
#include <gtest/gtest.h>

#include <functional>

#include "method_call.h"
#include "recording_sink.h"
#include "support/invoke_only_dispatch.h"

using qvclient::CallObjects;
using qvclient::FindMethod;
using qvclient::Json;
using qvclient::JsonLine;
using qvclient::MethodCall;

namespace {

// A server stand-in: hands each Invoke to the test, which looks at the
// arguments (call order) and writes results through the references.
class FakeServer final : public qv::test::InvokeOnlyDispatch {
public:
    // Must be set before the first Invoke, since calling an empty std::function throws. The
    // references in the vector point into the caller's own argument array, so what the callback
    // writes there reaches the MethodCall.
    std::function<HRESULT(DISPID, std::vector<VARIANT*>&)> onInvoke;

    HRESULT STDMETHODCALLTYPE Invoke(DISPID dispid, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT*,
                                     EXCEPINFO* exception, UINT*) override
    {
        EXPECT_EQ(flags, DISPATCH_METHOD);
        std::vector<VARIANT*> args;
        // DISPPARAMS holds the arguments last one first, so walking down from cArgs - 1 to 0
        // restores the declared order. The test comes before the decrement, which keeps the
        // unsigned index from wrapping when there are no arguments.
        for (UINT i = params->cArgs; i-- > 0;) args.push_back(&params->rgvarg[i]);
        HRESULT hr = onInvoke(dispid, args);
        // DISP_E_EXCEPTION means that the real error is in the EXCEPINFO. The code set here is
        // what MethodCall::Invoke is later expected to return.
        if (hr == DISP_E_EXCEPTION) exception->scode = -102;
        return hr;
    }
};

// Builds an array with lower bound 1, so the index starts at 1 too. SafeArrayPutElement copies
// each value, and the array passes to whoever receives the pointer.
SAFEARRAY* Vector(std::initializer_list<double> values)
{
    SAFEARRAY* array = SafeArrayCreateVector(VT_R8, 1, static_cast<ULONG>(values.size()));
    LONG i = 1;
    for (double v : values) SafeArrayPutElement(array, &i, &v), ++i;
    return array;
}

}  // namespace

TEST(MethodCall, InOutAndResultParametersComeBackByName)
{
    FakeServer server;
    server.onInvoke = [](DISPID dispid, std::vector<VARIANT*>& a) {
        EXPECT_EQ(dispid, 6);
        // Five arguments are given below but seven are passed: the two pure results, dbVfrac and
        // dbHCalc, get slots of their own at positions 3 and 4.
        EXPECT_EQ(a.size(), 7u);
        EXPECT_EQ(a[0]->vt, VT_BSTR);
        EXPECT_EQ(a[1]->vt, VT_R8 | VT_BYREF);
        // A parameter that goes both ways arrives as a reference that already holds the caller's
        // value.
        EXPECT_EQ(*a[1]->pdblVal, 300.0);
        *a[1]->pdblVal = 351.5;
        *a[3]->pdblVal = 0.25;
        EXPECT_EQ(a[5]->vt, VT_R8);
        EXPECT_EQ(a[6]->vt, VT_I4);
        EXPECT_EQ(a[6]->lVal, 3);
        return S_OK;
    };
    MethodCall call(
        *FindMethod("FlashStream"),
        Json{{"bStreamId", "S1"}, {"dbTemp", 300.0}, {"dbPres", 101325}, {"dbQAdd", 0.0}, {"nFlashCode", 3}}, {});
    ASSERT_EQ(call.error(), "");
    EXPECT_EQ(call.Invoke(&server), S_OK);
    // Just the by-reference parameters come back. dbPres was given as the integer 101325 and
    // returns as a real, and dbHCalc is the 0.0 its slot started with, as the server did not write
    // it.
    EXPECT_EQ(JsonLine(call.Results()), R"({"dbTemp":351.5,"dbPres":101325.0,"dbVfrac":0.25,"dbHCalc":0.0})");
}

TEST(MethodCall, ArraysTravelAsSafeArraysAndComeBackWithTheirLowerBound)
{
    FakeServer server;
    server.onInvoke = [](DISPID, std::vector<VARIANT*>& a) {
        // Position 14 is saPropCalc, given below as a plain list of five. Without an "lbound" of
        // its own it gets the lower bound 1, so its indexes run from 1 to 5.
        EXPECT_EQ(a[14]->vt, VT_ARRAY | VT_I4 | VT_BYREF);
        SAFEARRAY* props = *a[14]->pparray;
        LONG lower = 0, upper = 0, first = 0, index = 1;
        SafeArrayGetLBound(props, 1, &lower);
        SafeArrayGetUBound(props, 1, &upper);
        SafeArrayGetElement(props, &index, &first);
        EXPECT_EQ(lower, 1);
        EXPECT_EQ(upper, 5);
        EXPECT_EQ(first, 3);
        EXPECT_EQ(a[10]->vt, VT_ARRAY | VT_R8 | VT_BYREF);
        // A result array starts as a null pointer, and the method creates it. One that stays null
        // comes back as a JSON null, as saPCalc does below.
        EXPECT_EQ(*a[10]->pparray, nullptr);
        *a[10]->pparray = Vector({300.0, 350.0});
        return S_OK;
    };
    Json args{{"bStreamId", "S1"},
              {"dbTemp1", 300.0},
              {"dbTemp2", 350.0},
              {"dbPres1", 1e5},
              {"dbPres2", 1e5},
              {"PVFlashLow", 0},
              {"VFracLow", 0.0},
              {"PVFlashHi", 0},
              {"VFracHi", 0.0},
              {"nPoints", 2},
              {"saPropCalc", {3, 0, 1, 0, 1}}};
    MethodCall call(*FindMethod("ComputeStreamProp"), args, {});
    ASSERT_EQ(call.error(), "");
    call.Invoke(&server);
    const Json out = call.Results();
    EXPECT_EQ(JsonLine(out["saTCalc"]), R"({"lbound":1,"values":[300.0,350.0]})");
    EXPECT_TRUE(out["saPCalc"].is_null()) << "not created by the method";
}

TEST(MethodCall, VariantAndCallerArraysTakeTheirOwnForms)
{
    FakeServer server;
    std::vector<VARTYPE> seen;
    server.onInvoke = [&](DISPID, std::vector<VARIANT*>& a) {
        // A parameter of type VARIANT arrives as a reference to another variant, so the type worth
        // noting is the inner one. The others are noted as they stand.
        for (VARIANT* v : a) seen.push_back(v->vt == (VT_VARIANT | VT_BYREF) ? v->pvarVal->vt : v->vt);
        // Of the three calls in this test, just getStageEfficience has six parameters. Its last
        // one points at the first element of the caller's array, so index 1 is the second stage.
        if (a.size() == 6) a[5]->plVal[1] = 1;  // isDefined of the second stage
        return S_OK;
    };
    MethodCall list(*FindMethod("setExtractedBlock"), Json{{"vBlkID", {"B1", "H1.B2"}}}, {});
    list.Invoke(&server);
    MethodCall number(*FindMethod("setHierList"), Json{{"vHierList", 5}}, {});
    number.Invoke(&server);
    // A list of texts becomes an array of strings and a single number a plain integer. This is
    // checked before the third call because seen keeps growing.
    EXPECT_EQ(seen, (std::vector<VARTYPE>{VT_ARRAY | VT_BSTR, VT_I4}));

    MethodCall stages(*FindMethod("getStageEfficience"),
                      Json{{"blockName", "C1"},
                           {"blockType", "TRAYCOL"},
                           {"column", "1"},
                           {"stages", 3},
                           {"isStripper", 0},
                           {"isDefined", {0, 0, 0}}},
                      {});
    ASSERT_EQ(stages.error(), "");
    stages.Invoke(&server);
    // The array travels as a bare pointer with no bounds attached, so its length is known from the
    // stages argument alone. The result is accordingly a plain list without an "lbound".
    EXPECT_EQ(seen.back(), VT_I4 | VT_BYREF);
    EXPECT_EQ(JsonLine(stages.Results()), R"({"isDefined":[0,1,0]})");
}

TEST(MethodCall, TheRecordingObjectAndTheStartedSimulatorArePassedAsObjects)
{
    qvclient::RecordingSink sink, simulator;
    FakeServer server;
    std::vector<IDispatch*> passed;
    server.onInvoke = [&](DISPID, std::vector<VARIANT*>& a) {
        for (VARIANT* v : a)
            if (v->vt == VT_DISPATCH) passed.push_back(v->pdispVal);
        return DISP_E_EXCEPTION;
    };
    // The JSON names just the simulator. The recording sink is filled in from CallObjects for a
    // parameter the caller does not list, and a missing-argument error would show in error().
    MethodCall call(*FindMethod("InitQueryVireoSimhostContext"),
                    Json{{"lpSimhostContext", "$simulator"}, {"vxName", "c.vxw"}, {"isFromTubewise", 0}},
                    CallObjects{&sink, &simulator});
    ASSERT_EQ(call.error(), "");
    EXPECT_EQ(call.Invoke(&server), -102) << "the code of the automation exception";
    EXPECT_EQ(passed, (std::vector<IDispatch*>{&simulator, &sink}));
}

// A null or left-out object is a null pointer, never what the slot's memory held.
TEST(MethodCall, ANullOrOmittedSimulatorIsANullObject)
{
    qvclient::RecordingSink sink;
    FakeServer server;
    std::vector<IDispatch*> passed;
    server.onInvoke = [&](DISPID, std::vector<VARIANT*>& a) {
        EXPECT_EQ(a[0]->vt, VT_DISPATCH);
        passed.push_back(a[0]->pdispVal);
        return S_OK;
    };
    // The first set of arguments gives the simulator as null and the second leaves it out. Neither
    // counts as an error, unlike "$simulator" with none started, which the last test expects to be
    // refused.
    for (const Json& args : {Json{{"lpSimhostContext", nullptr}, {"vxName", "c.vxw"}, {"isFromTubewise", 0}},
                             Json{{"vxName", "c.vxw"}, {"isFromTubewise", 0}}}) {
        MethodCall call(*FindMethod("InitQueryVireoSimhostContext"), args, CallObjects{&sink, nullptr});
        ASSERT_EQ(call.error(), "");
        call.Invoke(&server);
    }
    // Two entries also show that both calls reached the server.
    EXPECT_EQ(passed, (std::vector<IDispatch*>{nullptr, nullptr}));
}

TEST(MethodCall, MalformedArgumentsAreNamed)
{
    struct Case {
        const char* method;
        Json args;
        const char* error;
    };
    // Some of the limits in numbers: 4294967296 is 2 to the power 32 and does not fit a 32-bit
    // integer. A lower bound of 2147483647 with 2 values would end at 2147483648, one past the
    // largest. In doCurve, side is 3, so NPres needs 3 values and the single one given is refused.
    const Case cases[] = {
        {"EndVXCase", Json::object(), "missing argument \"isStartedByVarnex\""},
        {"EndVXCase", {{"isStartedByVarnex", 0}, {"extra", 1}}, "unknown argument \"extra\" of EndVXCase"},
        {"EndVXCase",
         {{"isStartedByVarnex", "yes"}},
         "argument \"isStartedByVarnex\": expected an integer, got \"yes\""},
        {"EndVXCase", {{"isStartedByVarnex", 1.5}}, "argument \"isStartedByVarnex\": expected an integer, got 1.5"},
        {"PutVisible", {{"bVisFlag", 4294967296LL}}, "argument \"bVisFlag\": integer out of range: 4294967296"},
        {"GetMoleVfrac", {{"bStreamId", 7}}, "argument \"bStreamId\": expected text, got 7"},
        {"FlashWithMoleFrac",
         {{"samoleFrac", {0.5, "x"}}, {"dbQAdd", 0.0}, {"nFlashCode", 1}},
         "argument \"samoleFrac\": expected a number, got \"x\""},
        {"InitQueryVireoSimhostContext",
         {{"lpSimhostContext", "$simulator"}, {"vxName", "c"}, {"isFromTubewise", 0}},
         "argument \"lpSimhostContext\": no simulator started ($simulator.start)"},
        // The upper bound of an array is its lower bound plus the count less one.
        {"FlashWithMoleFrac",
         {{"samoleFrac", {{"lbound", 2147483647}, {"values", {0.5, 0.5}}}}, {"dbQAdd", 0.0}, {"nFlashCode", 1}},
         "argument \"samoleFrac\": \"lbound\" 2147483647 with 2 values puts the upper bound past 2147483647"},
        // The server writes and reads as many elements as the counts say.
        {"getStageEfficience",
         {{"blockName", "C1"},
          {"blockType", "TRAYCOL"},
          {"column", ""},
          {"stages", 100},
          {"isStripper", 0},
          {"isDefined", {0}}},
         "argument \"isDefined\": 1 values where 100 are needed"},
        {"doCurve",
         {{"blockName", "E1"},
          {"blockType", "HEATER"},
          {"heaterType", ""},
          {"side", 3},
          {"stageNo", 0},
          {"PAName", ""},
          {"StripName", ""},
          {"columnNo", 0},
          {"TempHiLow", {1e35, 1e35}},
          {"NPres", {0}},
          {"Pressure", {0.0}},
          {"nPoints", {10}},
          {"TempInOut", {300.0}},
          {"PresInOut", {1e5}},
          {"utilSide", 0},
          {"duty", 1e5},
          {"vPsfName", {"E1"}}},
         "argument \"NPres\": 1 values where 3 are needed"},
    };
    for (const Case& c : cases) {
        // Building the call is enough to check its arguments, so no server is needed and nothing
        // is invoked.
        MethodCall call(*FindMethod(c.method), c.args, {});
        EXPECT_EQ(call.error(), c.error) << c.method;
    }
    // An unknown name gives a null pointer. The tests above dereference the result directly, so
    // the names they use have to exist.
    EXPECT_EQ(FindMethod("NoSuchMethod"), nullptr);
}
