// The working copy never holds more pixels than the photo it was made from: a
// photo just over the working size keeps its own pixels instead of being
// enlarged to the screen's scale; a large photo comes down to the screen's.
#include "effects/WorkingCopy.h"
#include "tests/effects/EffectsTestSupport.h"

#include <gtest/gtest.h>

namespace {

using effectstest::solidPicture;

TEST(WorkingCopyPixelsTest, NeverMorePixelsThanThePhoto) {
    struct Case {
        int width, height;
        double scale;
        int copyWidth, copyHeight; // pixels
    };
    // The main screen's scale is 3 here.
    const Case cases[] = {
        {512, 600, 1, 512, 600},     {600, 400, 1, 600, 400},     {1000, 1000, 2, 1000, 1000},
        {3000, 2000, 1, 1500, 1000}, {2000, 3000, 1, 1000, 1500},
    };
    for (const Case& c : cases) {
        const auto copy =
            effects::workingCopy(solidPicture(c.width, c.height, {10, 20, 30}, c.scale));
        ASSERT_TRUE(copy && copy->bitmap()) << c.width << "x" << c.height;
        EXPECT_EQ(copy->bitmap()->width(), c.copyWidth) << c.width << "x" << c.height;
        EXPECT_EQ(copy->bitmap()->height(), c.copyHeight) << c.width << "x" << c.height;
        EXPECT_NEAR(std::max(copy->size().width, copy->size().height), 500, 1e-9)
            << c.width << "x" << c.height;
    }
}

} // namespace
