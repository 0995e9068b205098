//===- tests/support/TransparentPicture.h - A picture with clear pixels -----===//
//
// For the tests of everything that must lay a transparent photo on white before
// a step that cannot keep alpha (a JPEG, an opaque pixel buffer, a crop). Header
// only: the suites that use it link the graphics library themselves.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Image.h"

namespace testsupport {

// Clear on its left half, opaque red on its right: a transparent PNG as people
// have them.
inline graphics::ImagePtr halfClearPicture(int width, int height) {
    auto bitmap = graphics::Bitmap::make(width, height, graphics::AlphaInfo::premultipliedFirst);
    for (int y = 0; y < height; ++y)
        for (int x = width / 2; x < width; ++x) {
            auto* p = bitmap->row(y) + 4 * x;
            p[2] = 255;
            p[3] = 255;
        }
    return graphics::Image::make(std::move(bitmap));
}

} // namespace testsupport
