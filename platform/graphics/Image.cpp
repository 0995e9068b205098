#include "platform/graphics/Image.h"

namespace graphics {

Orientation orientationFromExif(int value) {
    switch (value) {
    case 2:
        return Orientation::upMirrored;
    case 3:
        return Orientation::down;
    case 4:
        return Orientation::downMirrored;
    case 5:
        return Orientation::leftMirrored;
    case 6:
        return Orientation::right;
    case 7:
        return Orientation::rightMirrored;
    case 8:
        return Orientation::left;
    default:
        return Orientation::up;
    }
}

int exifValue(Orientation orientation) {
    switch (orientation) {
    case Orientation::up:
        return 1;
    case Orientation::upMirrored:
        return 2;
    case Orientation::down:
        return 3;
    case Orientation::downMirrored:
        return 4;
    case Orientation::leftMirrored:
        return 5;
    case Orientation::right:
        return 6;
    case Orientation::rightMirrored:
        return 7;
    case Orientation::left:
        return 8;
    }
    return 1;
}

bool swapsWidthAndHeight(Orientation orientation) {
    switch (orientation) {
    case Orientation::left:
    case Orientation::right:
    case Orientation::leftMirrored:
    case Orientation::rightMirrored:
        return true;
    default:
        return false;
    }
}

AffineTransform orientationTransform(Orientation orientation, Size upright) {
    const double w = upright.width, h = upright.height;
    // Each case maps a stored pixel (x, y) to its upright place.
    switch (orientation) {
    case Orientation::up:
        return AffineTransform::identity();
    case Orientation::upMirrored:
        return {-1, 0, 0, 1, w, 0};
    case Orientation::down:
        return {-1, 0, 0, -1, w, h};
    case Orientation::downMirrored:
        return {1, 0, 0, -1, 0, h};
    case Orientation::leftMirrored:
        return {0, 1, 1, 0, 0, 0};
    case Orientation::right:
        return {0, 1, -1, 0, w, 0};
    case Orientation::rightMirrored:
        return {0, -1, -1, 0, w, h};
    case Orientation::left:
        return {0, -1, 1, 0, 0, h};
    }
    return AffineTransform::identity();
}

Image::Image(std::shared_ptr<const Bitmap> bitmap, Size sizeInPoints, double scale,
             Orientation orientation)
    : m_bitmap(std::move(bitmap)), m_pointSize(sizeInPoints), m_scale(scale),
      m_orientation(orientation) {
}

ImagePtr Image::make(std::shared_ptr<const Bitmap> bitmap, double scale, Orientation orientation) {
    if (!bitmap || scale <= 0)
        return nullptr;
    Size pixels{static_cast<double>(bitmap->width()), static_cast<double>(bitmap->height())};
    if (swapsWidthAndHeight(orientation))
        pixels = {pixels.height, pixels.width};
    return std::make_shared<const Image>(
        std::move(bitmap), Size{pixels.width / scale, pixels.height / scale}, scale, orientation);
}

ImagePtr Image::withoutBitmap(Size sizeInPoints, double scale) {
    return std::make_shared<const Image>(nullptr, sizeInPoints, scale, Orientation::up);
}

Size Image::size() const {
    return m_pointSize;
}

Size Image::pixelSize() const {
    return {m_pointSize.width * m_scale, m_pointSize.height * m_scale};
}

} // namespace graphics
