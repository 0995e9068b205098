// A shrunk picture is drawn through its copy at the device size; placed between
// device pixels, the copy lands on whole pixels rather than being resampled.
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Image.h"
#include "platform/ui/rendering/Renderer.h"
#include "platform/ui/views/ImageView.h"

#include <gtest/gtest.h>

namespace {

// Left half red, right half blue.
graphics::ImagePtr halves(int width, int height) {
    auto bitmap = graphics::Bitmap::make(width, height, graphics::AlphaInfo::noneSkipFirst);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = bitmap->row(y) + 4 * x;
            const bool red = x < width / 2;
            p[0] = red ? 0 : 255;
            p[1] = 0;
            p[2] = red ? 255 : 0;
            p[3] = 255;
        }
    return graphics::Image::make(std::move(bitmap));
}

TEST(ImageViewPlacement, AShrunkPictureBetweenPixelsKeepsItsColumnsCrisp) {
    auto root = std::make_shared<ui::View>(graphics::Rect::make(0, 0, 60, 20));
    root->setBackgroundColor(graphics::Color::white());
    auto image = std::make_shared<ui::ImageView>(halves(400, 100));
    image->setFrame(graphics::Rect::make(5.25, 2.25, 40, 10));
    root->addSubview(image);
    const auto shot = ui::Renderer::snapshot(*root, 2);
    const auto& bitmap = *shot->bitmap();
    int blended = 0;
    for (int x = 0; x < bitmap.width(); ++x) {
        const std::uint8_t* p = bitmap.row(12) + 4 * x;
        // The ground is white and the picture has no green: any green below full
        // is picture and ground mixed in one pixel.
        blended += p[1] != 0 && p[1] != 255;
    }
    EXPECT_EQ(blended, 0) << "the picture's edges fall between device pixels";
}

} // namespace
