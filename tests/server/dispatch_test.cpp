// IDispatch of IQueryVireo: names to DISPIDs, argument conversion, by-reference
// results and the errors of a late-bound call.
#include <vector>

#include "qv/platform/bstr.h"
#include "qv/platform/variant.h"
#include "server_test_support.h"
#include "support/variants.h"

namespace qv::test {
namespace {

using Dispatch = ServerTest;

// Invokes a method with arguments in call order (reversed for DISPPARAMS);
// `named` gives the parameter DISPID of each argument when they are named.
struct Call {
    HRESULT hr;
    UINT argErr;
};
Call InvokeByName(IDispatch* object, const wchar_t* name, std::vector<VARIANT> args, std::vector<DISPID> named = {})
{
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    DISPID dispid = DISPID_UNKNOWN;
    EXPECT_EQ(object->GetIDsOfNames(IID_NULL, names, 1, 0, &dispid), S_OK);
    std::vector<VARIANT> reversed(args.rbegin(), args.rend());
    std::vector<DISPID> namedReversed(named.rbegin(), named.rend());
    DISPPARAMS params{reversed.data(), namedReversed.empty() ? nullptr : namedReversed.data(),
                      static_cast<UINT>(reversed.size()), static_cast<UINT>(namedReversed.size())};
    UINT argErr = ~0u;
    Variant result;
    HRESULT hr = object->Invoke(dispid, IID_NULL, 0, DISPATCH_METHOD, &params, result.Receive(), nullptr, &argErr);
    // The arguments' own values end with the call; references point at the test's variables.
    for (const VARIANT& v : args)
        if (!(v.vt & VT_BYREF)) Variant::Adopt(v).Reset();
    return {hr, argErr};
}

TEST_F(Dispatch, NamesResolveIgnoringCase)
{
    object = NewQueryVireo();
    struct Case {
        std::vector<const wchar_t*> names;
        std::vector<DISPID> ids;
        HRESULT hr;
    } const cases[] = {
        {{L"initqueryvireo"}, {1}, S_OK},
        {{L"SETFROMTARSEL"}, {40}, S_OK},
        {{L"InitQueryVireo", L"ISFROMTUBEWISE", L"bFileName"}, {1, 1, 0}, S_OK},
        {{L"doCurve", L"fileName"}, {32, 17}, S_OK},
        {{L"NoSuchMethod", L"bFileName"}, {DISPID_UNKNOWN, DISPID_UNKNOWN}, DISP_E_UNKNOWNNAME},
        {{L"PutVisible", L"bFileName"}, {21, DISPID_UNKNOWN}, DISP_E_UNKNOWNNAME},
    };
    for (const Case& c : cases) {
        std::vector<DISPID> ids(c.names.size(), 99);
        EXPECT_EQ(object->GetIDsOfNames(IID_NULL, const_cast<LPOLESTR*>(c.names.data()),
                                        static_cast<UINT>(c.names.size()), 0, ids.data()),
                  c.hr);
        EXPECT_EQ(ids, c.ids);
    }
}

TEST_F(Dispatch, ConvertsArgumentsAndHandsBackResults)
{
    object = NewQueryVireo();
    // Named arguments in any order open the case like the vtable call does.
    const std::string path = WriteCase("plant.vxw");
    VARIANT sinkValue;
    VariantInit(&sinkValue);
    sinkValue.vt = VT_DISPATCH;
    sinkValue.pdispVal = &sink;
    sink.AddRef();  // the argument's own reference, dropped with the argument
    Call open = InvokeByName(object.Get(), L"InitQueryVireo", {Text("0"), sinkValue, Text(path)}, {1, 2, 0});
    EXPECT_EQ(open.hr, S_OK);
    ASSERT_EQ(sink.Records().size(), 4u);
    EXPECT_EQ(sink.Records()[3]["args"], qvclient::Json::array({path}));
    ComPtr<ISimhost> simulator = SpySimulator::Get().TakeLastCreated();

    // A text converts to the long the method takes.
    EXPECT_EQ(InvokeByName(object.Get(), L"PutVisible", {Text("1")}).hr, S_OK);
    EXPECT_TRUE(IsVisible(simulator.Get()));

    // Results: by reference of the parameter's type, or into a VARIANT by reference.
    LONG changed = 7;
    EXPECT_EQ(InvokeByName(object.Get(), L"IsFlowSheetChanged", {Ref(VT_I4, &changed)}).hr, S_OK);
    EXPECT_EQ(changed, 0);
    VARIANT holder = Text("3");  // read in, converted, and replaced by the result
    EXPECT_EQ(InvokeByName(object.Get(), L"IsFlowSheetChanged", {Ref(VT_VARIANT, &holder)}).hr, S_OK);
    EXPECT_EQ(holder.vt, VT_I4);
    EXPECT_EQ(holder.lVal, 0);
    Bstr pdf;
    EXPECT_EQ(InvokeByName(object.Get(), L"GetVXPDFpath", {Ref(VT_BSTR, pdf.InOut())}).hr, S_OK);
    EXPECT_EQ(pdf.Text(), "");
    object.Reset();
}

TEST_F(Dispatch, RefusesWhatItCannotConvert)
{
    object = NewQueryVireo();
    LONG changed = 0;
    SAFEARRAY* numbers = SafeArrayCreateVector(VT_R8, 1, 2);
    VARIANT array;
    VariantInit(&array);
    array.vt = VT_ARRAY | VT_R8;
    array.parray = numbers;
    struct Case {
        const wchar_t* method;
        std::vector<VARIANT> args;
        HRESULT hr;
        UINT argErr;
    } cases[] = {
        {L"PutVisible", {}, DISP_E_BADPARAMCOUNT, ~0u},
        {L"PutVisible", {I4(1), I4(2)}, DISP_E_BADPARAMCOUNT, ~0u},
        {L"IsFlowSheetChanged", {I4(0)}, DISP_E_TYPEMISMATCH, 0},
        {L"EndVXCase", {array}, DISP_E_TYPEMISMATCH, 0},
        {L"InitQueryVireo", {Text("x.vxw"), Ref(VT_I4, &changed), Text("not an object")}, DISP_E_TYPEMISMATCH, 0},
        {L"setExtractedBlock", {I4(5)}, E_INVALIDARG, ~0u},
        {L"PutVisible", {Ref(VT_I4, nullptr)}, DISP_E_TYPEMISMATCH, 0},
        {L"setExtractedBlock", {Ref(VT_VARIANT, nullptr)}, DISP_E_TYPEMISMATCH, 0},
    };
    for (Case& c : cases) {
        Call call = InvokeByName(object.Get(), c.method, c.args);
        EXPECT_EQ(call.hr, c.hr) << sys::Narrow(std::wstring(c.method));
        EXPECT_EQ(call.argErr, c.argErr) << sys::Narrow(std::wstring(c.method));
    }

    DISPPARAMS none{nullptr, nullptr, 0, 0};
    EXPECT_EQ(object->Invoke(41, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr),
              DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(object->Invoke(10, IID_IDispatch, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr),
              DISP_E_UNKNOWNINTERFACE);
    // The guard answers late-bound calls as it answers vtable calls.
    EXPECT_EQ(object->Invoke(2, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr), E_FAIL);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "Connection to QueryVireo is not available.!");
}

// The method gets a pointer to the first element of a C array and writes as
// many flags as `stages` says: an array shorter than that is refused first.
// A narrow text ends at its first NUL: one inside is refused, not cut.
TEST_F(Dispatch, ArraysShorterThanTheirCountAndTextsHoldingANulAreRefused)
{
    object = NewQueryVireo();
    VARIANT flags;
    VariantInit(&flags);
    flags.vt = VT_ARRAY | VT_I4;
    flags.parray = SafeArrayCreateVector(VT_I4, 0, 1);
    Call call = InvokeByName(object.Get(), L"getStageEfficience",
                             {Text("C1"), Text("TRAYCOL"), Text(""), I4(100), I4(0), flags});
    EXPECT_EQ(call.hr, E_INVALIDARG);
    EXPECT_EQ(call.argErr, 0u) << "isDefined, the last argument, is rgvarg[0]";
    call = InvokeByName(object.Get(), L"HighLightObject", {Text(std::string("B1\0B2", 5)), Text(","), Text("Block")});
    EXPECT_EQ(call.hr, E_INVALIDARG);
    EXPECT_EQ(call.argErr, 2u);
    const std::vector<std::string> expected = {
        "WARNING  : getStageEfficience: isDefined holds 1 values where 100 are needed",
        "WARNING  : HighLightObject: the text of bObjectList holds a NUL character"};
    EXPECT_EQ(LogLines(), expected);
}

}  // namespace
}  // namespace qv::test
