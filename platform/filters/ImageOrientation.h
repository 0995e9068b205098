//===- platform/filters/ImageOrientation.h - How a picture's pixels are turned ===//
//
// Tells a `PictureInput` how the pixels it is given are turned relative to the
// upright picture; the input turns them back before anything else sees them.
// The first case, `up`, is the upright picture: no rotation. The other cases
// mean what the platform's picture orientations of the same names mean
// (`graphics::Orientation`).
//
//===----------------------------------------------------------------------===//
#pragma once

namespace filters {

enum class ImageOrientation {
    up,    // upright, no rotation
    down,  // stored rotated 180°
    left,  // stored turned 90° clockwise; turned back anticlockwise
    right, // stored turned 90° anticlockwise; turned back clockwise
};

} // namespace filters
