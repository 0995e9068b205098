// Lookup tables and stretched textures are prepared once per source bitmap and
// kept process-wide. A chain made anew with another table or texture, whether
// the first is still alive or already gone (its address free for the next
// bitmap), must see the new picture, never the kept preparation of the old one.
#include "FilterTestSupport.h"
#include "platform/filters/Blends.h"
#include "platform/filters/FilterImage.h"
#include "platform/filters/LookupFilter.h"

#include <gtest/gtest.h>
#include <memory>

using namespace filtertests;

namespace {

constexpr Rgba first{200, 40, 10, 255};
constexpr Rgba second{20, 90, 230, 255};

const graphics::ImagePtr& photo() {
    static const graphics::ImagePtr picture = makeImage(6, 4, [](int x, int y) {
        return Rgba{40 * x, 60 * y, 255 - 40 * x, 255};
    });
    return picture;
}

// A table of one colour answers that colour for every pixel.
Rgba lookedUpThrough(const graphics::ImagePtr& table) {
    auto lookup = std::make_shared<filters::LookupFilter>();
    lookup->setLookupImage(std::make_shared<filters::PictureInput>(table));
    lookup->lookupImage()->processImage();
    const auto result = filters::filterImage(photo(), lookup);
    return result ? pixelAt(*result, 5, 3) : Rgba{-1, -1, -1, -1};
}

// A full dissolve answers the texture, stretched (from 9x7) over the picture.
Rgba dissolvedInto(const graphics::ImagePtr& texture) {
    auto blend = std::make_shared<filters::DissolveBlend>();
    blend->setMix(1);
    auto picture = std::make_shared<filters::PictureInput>(texture);
    picture->addTarget(blend, 1);
    picture->processImage();
    const auto result = filters::filterImage(photo(), blend);
    return result ? pixelAt(*result, 5, 3) : Rgba{-1, -1, -1, -1};
}

struct Preparation {
    const char* name;
    int width;
    int height;
    Rgba (*run)(const graphics::ImagePtr& picture);
};

const Preparation preparations[] = {
    {"lookup table", 512, 512, lookedUpThrough},
    {"stretched texture", 9, 7, dissolvedInto},
};

TEST(KeptPreparation, AnotherPictureIsNeverServedTheFirstOnesWork) {
    for (const Preparation& preparation : preparations) {
        for (const bool firstStaysAlive : {true, false}) {
            SCOPED_TRACE(std::string(preparation.name) +
                         (firstStaysAlive ? ", first alive" : ", first released"));
            auto firstPicture = solidImage(preparation.width, preparation.height, first);
            EXPECT_EQ(preparation.run(firstPicture), first);
            EXPECT_EQ(preparation.run(firstPicture), first) << "kept preparation reused";
            if (!firstStaysAlive)
                firstPicture.reset();
            const auto secondPicture = solidImage(preparation.width, preparation.height, second);
            EXPECT_EQ(preparation.run(secondPicture), second);
            if (firstPicture) {
                EXPECT_EQ(preparation.run(firstPicture), first);
            }
        }
    }
}

} // namespace
