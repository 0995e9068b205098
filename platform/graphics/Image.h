//===- platform/graphics/Image.h - An immutable picture ---------------------===//
//
// `Image` is the platform's picture: a bitmap, the scale that maps its pixels to
// points, and an orientation flag saying how the stored pixels must be turned to
// stand upright (the eight EXIF orientations). Decoders keep the pixels as
// stored and record the orientation; drawing applies it.
//
// Images are immutable and shared (`ImagePtr`): two holders of one picture hold
// the same object, and identity is meaningful ("the very same image").
//
// An image may have no bitmap: such an image has a size but no pixels, and
// operations that need pixels answer absent for it.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Geometry.h"

#include <memory>

namespace graphics {

// Declared in the order of the phone platform's enumeration; `up` is upright.
enum class Orientation {
    up,            // EXIF 1
    down,          // EXIF 3: rotated 180°
    left,          // EXIF 8: stored turned 90° clockwise; drawn turned back anticlockwise
    right,         // EXIF 6: stored turned 90° anticlockwise; drawn turned back clockwise
    upMirrored,    // EXIF 2
    downMirrored,  // EXIF 4
    leftMirrored,  // EXIF 5
    rightMirrored, // EXIF 7
};

// The orientation an EXIF Orientation tag value names; `up` for values outside 1...8.
Orientation orientationFromExif(int value);
int exifValue(Orientation orientation);
// True for the four orientations whose upright picture swaps width and height.
bool swapsWidthAndHeight(Orientation orientation);

// The transform that maps the stored bitmap (in pixels, origin top left) onto the
// upright picture of size `uprightPixels`: draw the bitmap through it to stand it up.
AffineTransform orientationTransform(Orientation orientation, Size uprightPixels);

class Image;
using ImagePtr = std::shared_ptr<const Image>;

class Image {
public:
    static ImagePtr make(std::shared_ptr<const Bitmap> bitmap, double scale = 1,
                         Orientation orientation = Orientation::up);
    // An image with a size in points and no pixels behind it.
    static ImagePtr withoutBitmap(Size sizeInPoints, double scale = 1);

    // Null for an image without a bitmap.
    const std::shared_ptr<const Bitmap>& bitmap() const { return m_bitmap; }
    double scale() const { return m_scale; }
    Orientation orientation() const { return m_orientation; }

    // Upright size in points: the bitmap's size, turned by the orientation, over the scale.
    Size size() const;
    // Upright size in pixels.
    Size pixelSize() const;

    Image(std::shared_ptr<const Bitmap> bitmap, Size sizeInPoints, double scale,
          Orientation orientation);

private:
    std::shared_ptr<const Bitmap> m_bitmap;
    Size m_pointSize;
    double m_scale;
    Orientation m_orientation;
};

} // namespace graphics
