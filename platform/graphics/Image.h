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
// An image may also be lazily backed: it knows its size and a source that makes
// its upright pixels (say, by decoding a file), and keeps none of them itself.
// `bitmap()` then decodes on demand and keeps the result in the process-wide
// DecodedBitmapCache, which is bounded by bytes and lets the least recently used
// pixels go, so a thousand such pictures cost their descriptions, not their
// pixels. While anyone holds the answered bitmap, asking again answers the same
// one. `bitmapForDisplay()` lets a view that draws the picture small ask for
// pixels at about the size it draws, which a source can decode far more cheaply.
// `bitmapForDisplayIfAtHand()` answers those pixels only when nothing needs
// decoding, so a screen can draw what is ready and leave the rest to a worker.
// Every member is safe to call from any thread; two threads asking at once
// share one decode.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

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

// Makes the upright pixels of a lazily backed image: without a size, exactly the
// image's pixel size; with one, pixels of the whole picture covering at least that
// size, which may be smaller than the image's. Null when they cannot be made
// (the source is gone or damaged). Called from any thread, never twice at once
// for one image.
using BitmapSource = std::function<std::shared_ptr<const Bitmap>(std::optional<Size> minimum)>;

class Image {
public:
    static ImagePtr make(std::shared_ptr<const Bitmap> bitmap, double scale = 1,
                         Orientation orientation = Orientation::up);
    // An image with a size in points and no pixels behind it.
    static ImagePtr withoutBitmap(Size sizeInPoints, double scale = 1);
    // An upright image of `pixelSize` whose pixels `source` makes when needed.
    static ImagePtr lazilyBacked(Size pixelSize, BitmapSource source, double scale = 1);

    // Null for an image without a bitmap, and for a lazily backed one whose source
    // fails. Hold the answer while using the pixels: the image may not keep them.
    std::shared_ptr<const Bitmap> bitmap() const;
    // Pixels to draw the picture at about `pixels` device pixels: for a lazily backed
    // image, upright pixels covering that size (the full ones when already decoded);
    // for any other image, its bitmap.
    std::shared_ptr<const Bitmap> bitmapForDisplay(Size pixels) const;
    // What bitmapForDisplay(pixels) would answer when it is already decoded; null
    // when it would have to decode, or wait for a decode under way.
    std::shared_ptr<const Bitmap> bitmapForDisplayIfAtHand(Size pixels) const;
    bool isLazilyBacked() const { return m_lazy != nullptr; }
    // True when there are pixels or a source to make them, without decoding.
    bool hasPixels() const { return m_bitmap || m_lazy; }
    double scale() const { return m_scale; }
    Orientation orientation() const { return m_orientation; }

    // Upright size in points: the bitmap's size, turned by the orientation, over the scale.
    Size size() const;
    // Upright size in pixels.
    Size pixelSize() const;

    Image(std::shared_ptr<const Bitmap> bitmap, Size sizeInPoints, double scale,
          Orientation orientation);

    struct LazyPixels;

private:
    std::shared_ptr<const Bitmap> m_bitmap;
    std::shared_ptr<LazyPixels> m_lazy;
    Size m_pointSize;
    double m_scale;
    Orientation m_orientation;
};

} // namespace graphics
