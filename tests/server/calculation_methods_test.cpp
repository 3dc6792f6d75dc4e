// The calculation and property-option methods as the interface hands them over:
// arrays in and out, in-out state variables, texts out, and refused arguments,
// over a property library with fixed answers (fake_property_library.cpp).
#include "qv/contracts/proplib_api.h"
#include "qv/platform/bstr.h"
#include "qv/platform/safe_array.h"
#include "qv/platform/variant.h"
#include "server_test_support.h"
#include "support/variants.h"

namespace qv::test {
namespace {

// Opens one two-component case on the library with fixed answers and keeps hold of both the
// library and the simulator the session created.
class CalculationMethods : public ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        SetMachineText("SOFTWARE\\Quorvan\\Varnex\\38.0\\varnex", "vxtop", QV_FAKE_INSTALL_DIR);
        // The test's own hold keeps the library (and its counter) loaded throughout.
        library = sys::LoadModule(QV_FAKE_INSTALL_DIR "/xeq/tarselintpropcomp.so");
        // ClosePdfCalls looks up its symbol in this module, so without it the tests could not
        // count anything.
        ASSERT_NE(library, nullptr);
        ASSERT_EQ(Open(WriteCase("mixture.vxw", kMixture)), S_OK);
        ASSERT_EQ(object->GetFlowSheetData(), S_OK);
        // Comes after GetFlowSheetData and takes over the simulator object created last, so that
        // the fixture decides when it is released.
        simulator = SpySimulator::Get().TakeLastCreated();
    }
    // The order matters: the simulator reference goes first, then the base fixture cleans up, and
    // the library is let go last so that its code is still loaded while the session ends.
    void TearDown() override
    {
        simulator.Reset();
        ServerTest::TearDown();
        sys::UnloadModule(library);
    }
    // Returns -1 when the library does not export the counter, which no real count can be.
    LONG ClosePdfCalls() const
    {
        auto calls = reinterpret_cast<QvInt (*)()>(sys::ModuleSymbol(library, "QvFakeClosePdfCalls"));
        return calls ? static_cast<LONG>(calls()) : -1;
    }
    // Flows of 0.01 and 0.03 give the mole fractions 0.25 and 0.75 and add up to the total of
    // 0.04. The mass flow agrees with molar masses of 18 and 32: 0.18 + 0.96 = 1.14.
    static constexpr const char* kMixture = "Data\\Components\\Specifications\\Input\\TYPE\\WATER = \"CONV\"\n"
                                            "Data\\Components\\Specifications\\Input\\DBNAME\\WATER = \"H2O\"\n"
                                            "Data\\Components\\Specifications\\Input\\TYPE\\METHANOL = \"CONV\"\n"
                                            "Data\\Components\\Specifications\\Input\\DBNAME\\METHANOL = \"MEOH\"\n"
                                            "Data\\Streams\\S1\\Input\\MAXIT\\MIXED = 30\n"
                                            "Data\\Streams\\S1\\Output\\STR_MAIN\\MOLEFLOW\\MIXED\\WATER = 0.01\n"
                                            "Data\\Streams\\S1\\Output\\STR_MAIN\\MOLEFLOW\\MIXED\\METHANOL = 0.03\n"
                                            "Data\\Streams\\S1\\Output\\STR_MAIN\\MOLEFLMX\\MIXED = 0.04\n"
                                            "Data\\Streams\\S1\\Output\\STR_MAIN\\MASSFLMX\\MIXED = 1.14\n";
    HMODULE library = nullptr;
    ComPtr<ISimhost> simulator;
};

// The lower bound is 0 here, while the arrays the interface returns start at 1; input with either
// bound has to be accepted.
SafeArray Integers(std::initializer_list<LONG> values)
{
    SafeArray array = SafeArray::Adopt(SafeArrayCreateVector(VT_I4, 0, static_cast<ULONG>(values.size())));
    LONG i = 0;
    for (LONG v : values) {
        SafeArrayPutElement(array.Get(), &i, &v);
        ++i;
    }
    return array;
}

// Lower bound and elements of a one-dimensional array of doubles.
struct Doubles {
    LONG lowerBound = 0;
    std::vector<double> values;
};
// Only borrows the array. A null one gives no values and the lower bound 0, so a check for the
// bound 1 fails on it.
Doubles Read(SAFEARRAY* array)
{
    Doubles read;
    if (!array) return read;
    LONG upper = 0;
    SafeArrayGetLBound(array, 1, &read.lowerBound);
    SafeArrayGetUBound(array, 1, &upper);
    for (LONG i = read.lowerBound; i <= upper; ++i) {
        double v = 0;
        SafeArrayGetElement(array, &i, &v);
        read.values.push_back(v);
    }
    return read;
}

TEST_F(CalculationMethods, CurveArraysStartAtOneAndHoldEveryPoint)
{
    // One entry for each of the five selectors; this choice yields four property columns.
    SafeArray selectors = Integers({3, 0, 1, 0, 1});
    SafeArray t, p, v, h, props;
    const Bstr stream("S1");
    ASSERT_EQ(object->ComputeStreamProp(stream.Get(), 300, 400, 2e5, 2e5, 0, 0, 0, 0, 10, t.Receive(), p.Receive(),
                                        v.Receive(), h.Receive(), selectors.InOut(), props.Receive()),
              S_OK);
    const Doubles temperatures = Read(t.Get()), pressures = Read(p.Get()), fractions = Read(v.Get()),
                  enthalpies = Read(h.Get());
    const Doubles properties = Read(props.Get());
    const std::size_t points = temperatures.values.size();
    // Stops the test before front(), back() and the fixed indexes are used on an empty vector.
    ASSERT_GT(points, 1u);
    for (const Doubles* d : {&temperatures, &pressures, &fractions, &enthalpies, &properties})
        EXPECT_EQ(d->lowerBound, 1);
    EXPECT_EQ(pressures.values.size(), points);
    EXPECT_EQ(enthalpies.values.size(), points);
    ASSERT_EQ(points, 10u);
    EXPECT_EQ(temperatures.values.front(), 300);
    EXPECT_EQ(temperatures.values.back(), 400);
    // The library's fixed answers rise by 1000 per point, starting from 0, so index 3 also proves
    // that the points kept their order.
    EXPECT_EQ(enthalpies.values[3], 3000);
    // The columns lie one after another in a single array: point i of column c is at c * points +
    // i. With 10 points, point 2 of column 3 is element 32 and has the value 23.
    ASSERT_EQ(properties.values.size(), 4 * points) << "four property columns";
    for (std::size_t i = 0; i < points; ++i) {
        EXPECT_EQ(properties.values[i], 10.0 * i) << "column 0 for all points first";
        EXPECT_EQ(properties.values[3 * points + i], 10.0 * i + 3) << "column 3 last";
    }

    // Refused before anything is calculated: a missing out-pointer, a wrong array.
    EXPECT_EQ(object->ComputeStreamProp(stream.Get(), 300, 400, 2e5, 2e5, 0, 0, 0, 0, 10, t.Receive(), p.Receive(),
                                        v.Receive(), nullptr, selectors.InOut(), props.Receive()),
              E_POINTER);
    // It has the right length of five, so only the element type can be the reason for the refusal.
    SafeArray texts = SafeArray::Adopt(SafeArrayCreateVector(VT_BSTR, 0, 5));
    EXPECT_EQ(object->ComputeStreamProp(stream.Get(), 300, 400, 2e5, 2e5, 0, 0, 0, 0, 10, t.Receive(), p.Receive(),
                                        v.Receive(), h.Receive(), texts.InOut(), props.Receive()),
              E_INVALIDARG);
}

TEST_F(CalculationMethods, FlashStateGoesBothWaysThroughIDispatch)
{
    // Fraction and enthalpy start at -1, a value the library does not answer, so a result that was
    // not written back would be noticed.
    double temperature = 350, pressure = 2e5, fraction = -1, enthalpy = -1;
    const Variant stream = Variant::FromText("S1");
    // Arguments last to first: nFlashCode, dbQAdd, dbHCalc, dbVfrac, dbPres, dbTemp, bStreamId.
    VARIANT args[] = {I4(2),
                      R8(0),
                      Ref(VT_R8, &enthalpy),
                      Ref(VT_R8, &fraction),
                      Ref(VT_R8, &pressure),
                      Ref(VT_R8, &temperature),
                      stream.Get()};
    // Seven arguments, none of them named; IDispatch expects them in reverse order.
    DISPPARAMS params{args, nullptr, 7, 0};
    // The state variables are passed by reference, so the results land directly in the four local
    // variables.
    EXPECT_EQ(object->Invoke(6, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(temperature, 350);
    EXPECT_EQ(pressure, 2e5);
    // Fixed answer of the library, independent of the state that was passed in.
    EXPECT_EQ(fraction, 0.5);
    EXPECT_EQ(enthalpy, 1234);
}

TEST_F(CalculationMethods, CompositionAndOptionsComeBackAsArrayAndTexts)
{
    const Bstr stream("S1");
    // Starts at a value that cannot be a component count.
    LONG count = -1;
    SafeArray fractions;
    ASSERT_EQ(object->GetStreamMolefrac(stream.Get(), &count, fractions.Receive()), S_OK);
    const Doubles read = Read(fractions.Get());
    EXPECT_EQ(count, 2);
    ASSERT_EQ(read.values.size(), 2u);
    EXPECT_EQ(read.lowerBound, 1);
    // 0.01 / 0.04, in the order in which the case declares the components.
    EXPECT_NEAR(read.values[0], 0.25, 1e-12);
    EXPECT_NEAR(read.values[1], 0.75, 1e-12);
    // The count is required even though the array alone would tell the number of elements.
    EXPECT_EQ(object->GetStreamMolefrac(stream.Get(), nullptr, fractions.Receive()), E_POINTER);

    Bstr opset, henry, chemistry, freeWater, phases;
    LONG trueComp = -1, solubility = -1;
    HRESULT hr = object->GetStreamPropertyOptions(stream.Get(), opset.Receive(), henry.Receive(), chemistry.Receive(),
                                                  freeWater.Receive(), &trueComp, &solubility, phases.Receive());
    // The case names no property options, so either outcome is accepted; what counts is the phases
    // text below.
    EXPECT_TRUE(hr == S_OK || hr == E_FAIL);
    EXPECT_NE(phases.Get(), nullptr) << "the valid phases are always reported";
}

TEST_F(CalculationMethods, ArraysReachLateBoundClientsThroughVariantReferences)
{
    LONG count = 0;
    // Starts empty; the method puts the array and its type into it through the reference.
    Variant holder;
    const Variant stream = Variant::FromText("S1");
    // Arguments last to first: samoleFrac, nComp, bStreamId.
    VARIANT args[] = {Ref(VT_VARIANT, holder.InOut()), Ref(VT_I4, &count), stream.Get()};
    DISPPARAMS params{args, nullptr, 3, 0};
    ASSERT_EQ(object->Invoke(29, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(count, 2);
    // Checked before parray is read, since that member of the union is valid only for an array
    // type.
    ASSERT_EQ(holder.Type(), VT_ARRAY | VT_R8);
    // The array still belongs to `holder`, which frees it at the end of the test.
    const Doubles read = Read(holder.Get().parray);
    EXPECT_EQ(read.lowerBound, 1);
    EXPECT_EQ(read.values.size(), 2u);
}

TEST_F(CalculationMethods, LibraryRunEndsOnCallVXCloseAndWithTheSession)
{
    // The counter lives in the library and need not start at zero, so the test compares
    // differences.
    const LONG before = ClosePdfCalls();
    EXPECT_EQ(object->CallVXClose(), S_OK);
    EXPECT_EQ(ClosePdfCalls(), before + 1);
    // Ends the session. The count can still be read afterwards because the fixture has its own
    // hold on the library.
    object.Reset();
    EXPECT_EQ(ClosePdfCalls(), before + 2) << "the session closes the library before unloading it";
}

}  // namespace
}  // namespace qv::test
