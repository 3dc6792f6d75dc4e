/*
 * Flashes the five-component M5 feed once at 250 K and 2e6 Pa with Peng-Robinson, and checks the
 * vapour fraction against a published value to 1e-10 absolute.
 */
#include <gtest/gtest.h>

#include "fluids.h"
#include "qv/proplib/flash.h"

namespace qv::proplib {
namespace {

using testing::M5;
using testing::kM5Feed;

TEST(FlashTP, M5VapourFractionMatchesPublishedValue) {
    const auto comps = M5();
    const auto model = MakeModel(Method::PengRobinson, comps, {});
    const Fluid fluid{comps, model.get()};
    FlashState s;
    ASSERT_EQ(FlashTP(fluid, kM5Feed, 250.0, 2e6, {}, s), FlashStatus::Ok);
    EXPECT_NEAR(s.vapourFraction, 0.4062845719, 1e-10);
}

}  // namespace
}  // namespace qv::proplib
