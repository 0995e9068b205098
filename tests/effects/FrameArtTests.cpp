// The twelve frames the frame screen lays over a photo (drawn by tools/Frames.cpp).
// The screen draws the photo under the whole frame, so anything transparent
// shows the photo: only a frame's window may be, never its border, and what
// is drawn on the border must stay off the window.
#include "effects/ImageAssets.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace {

struct Window {
    int left, top, right, bottom; // the bounding box of the fully clear pixels
};

Window clearBox(const graphics::Bitmap& bitmap) {
    Window box{bitmap.width(), bitmap.height(), -1, -1};
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x)
            if (bitmap.row(y)[4 * x + 3] == 0)
                box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
                       std::max(box.bottom, y)};
    return box;
}

TEST(FrameArtTest, OnlyTheWindowLetsThePhotoThrough) {
    constexpr int rim = 24;
    for (int number = 1; number <= 12; ++number) {
        const std::string name = "frame" + std::to_string(number);
        const auto frame = effects::imageAsset(name);
        ASSERT_TRUE(frame && frame->bitmap()) << name;
        const auto& bitmap = *frame->bitmap();
        int seeThrough = 0;
        for (int y = 0; y < bitmap.height(); ++y)
            for (int x = 0; x < bitmap.width(); ++x) {
                const bool onRim =
                    std::min({x, y, bitmap.width() - 1 - x, bitmap.height() - 1 - y}) < rim;
                seeThrough += onRim && bitmap.row(y)[4 * x + 3] < 255 ? 1 : 0;
            }
        EXPECT_EQ(seeThrough, 0) << name << ": pixels of the border's outer rim are not opaque";
    }
}

TEST(FrameArtTest, DecorationsStayOffTheWindow) {
    // A window's edge may be ragged (torn paper, a bleeding wash) and photo
    // corners hold a photo by its tips, so the window is judged `inset` pixels
    // in from its bounding box; flowers and captions must not reach there.
    constexpr int inset = 40;
    constexpr double largestCoveredShare = 0.005;
    for (int number = 1; number <= 12; ++number) {
        const std::string name = "frame" + std::to_string(number);
        const auto frame = effects::imageAsset(name);
        ASSERT_TRUE(frame && frame->bitmap()) << name;
        const auto& bitmap = *frame->bitmap();
        const Window window = clearBox(bitmap);
        ASSERT_LT(window.left, window.right) << name << " has no window";
        long covered = 0, all = 0;
        for (int y = window.top + inset; y <= window.bottom - inset; ++y)
            for (int x = window.left + inset; x <= window.right - inset; ++x, ++all)
                covered += bitmap.row(y)[4 * x + 3] > 128 ? 1 : 0;
        EXPECT_LE(static_cast<double>(covered) / all, largestCoveredShare) << name;
    }
}

} // namespace
