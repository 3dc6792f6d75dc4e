// DispatchDriver: argument order, the property-put named argument, and the
// references it does (not) hold.
#include <gtest/gtest.h>

#include "counting_object.h"
#include "qv/platform/dispatch_driver.h"
#include "support/variants.h"

using qv::test::I4;

// Drives a DispatchDriver against a CountingObject on the stack, which records the arguments and
// counts references. Results of the calls to members 5 and 6 are ignored, because the object
// records the call before it answers DISP_E_MEMBERNOTFOUND. Attaching without auto-release must
// leave the count at 1 throughout.
TEST(DispatchDriver, ReversesArgumentsAndNamesThePutValue)
{
    CountingObject object;
    qv::DispatchDriver driver;
    EXPECT_EQ(driver.Invoke(1, DISPATCH_METHOD, {}, nullptr), E_POINTER);
    driver.Attach(&object, false);
    EXPECT_EQ(object.references, 1u);

    const VARIANT three[] = {I4(1), I4(2), I4(3)};
    driver.Invoke(5, DISPATCH_METHOD, three, nullptr);
    // Automation passes arguments last first, so 1, 2, 3 arrive as 3, 2, 1.
    ASSERT_EQ(object.lastArgs.size(), 3u);
    EXPECT_EQ(object.lastArgs[0].lVal, 3);
    EXPECT_EQ(object.lastArgs[2].lVal, 1);
    EXPECT_TRUE(object.lastNamed.empty());

    const VARIANT put[] = {I4(10), I4(20)};
    driver.Invoke(6, DISPATCH_PROPERTYPUT, put, nullptr);
    ASSERT_EQ(object.lastNamed.size(), 1u);
    EXPECT_EQ(object.lastNamed[0], DISPID_PROPERTYPUT);
    EXPECT_EQ(object.lastArgs[0].lVal, 20) << "the value is the last argument";

    VARIANT result;
    EXPECT_EQ(driver.Invoke(DISPID_VALUE, DISPATCH_PROPERTYGET, {}, &result), S_OK);
    EXPECT_EQ(result.vt, VT_R8);
    driver.Detach();
    EXPECT_EQ(object.references, 1u);
}

// The count goes from 1 to 2 by the AddRef here, stays 2 on Attach, which adds none, and returns
// to 1 when the driver leaves scope.
TEST(DispatchDriver, AutoReleaseDropsTheHandedReference)
{
    CountingObject object;
    object.AddRef();  // the reference handed to the driver
    {
        qv::DispatchDriver driver;
        driver.Attach(&object, true);
        EXPECT_EQ(object.references, 2u);
    }
    EXPECT_EQ(object.references, 1u);
}
