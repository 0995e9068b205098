/*
 * Allocates bitmaps only after checking that their size is addressable. makeUninitialized checks
 * and allocates, make clears what it allocated, and copy allocates a bitmap of the same size and
 * alpha and copies every byte over.
 */
#include "platform/graphics/Bitmap.h"

#include <cstring>
#include <limits>

namespace graphics {

namespace {

// Rows and byte counts must fit the int strides cairo takes and the size_t offsets we use.
bool isAddressable(int width, int height) {
    if (width <= 0 || height <= 0)
        return false;
    const auto stride = static_cast<std::uint64_t>(width) * Bitmap::bytesPerPixel;
    // cairo takes the row stride as an int. A width of 536870912 gives 2147483648 bytes a row, one
    // past the int maximum, so it is refused.
    if (stride > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
        return false;
    return stride * static_cast<std::uint64_t>(height) <=
           static_cast<std::uint64_t>(std::numeric_limits<std::ptrdiff_t>::max());
}

} // namespace

// Does no checking itself. The stride is width times four with no row padding, so byteCount()
// covers exactly the allocation.
Bitmap::Bitmap(int width, int height, AlphaInfo alpha, std::unique_ptr<std::uint8_t[]> pixels)
    : m_width(width), m_height(height), m_stride(width * bytesPerPixel), m_alpha(alpha),
      m_pixels(std::move(pixels)) {
}

std::shared_ptr<Bitmap> Bitmap::makeUninitialized(int width, int height, AlphaInfo alpha) {
    if (!isAddressable(width, height))
        return nullptr;
    const std::size_t count = static_cast<std::size_t>(width) * bytesPerPixel * height;
    return std::make_shared<Bitmap>(width, height, alpha,
                                    std::make_unique_for_overwrite<std::uint8_t[]>(count));
}

std::shared_ptr<Bitmap> Bitmap::make(int width, int height, AlphaInfo alpha) {
    auto bitmap = makeUninitialized(width, height, alpha);
    if (bitmap)
        std::memset(bitmap->pixels(), 0, bitmap->byteCount());
    return bitmap;
}

std::shared_ptr<Bitmap> Bitmap::copy() const {
    auto clone = makeUninitialized(m_width, m_height, m_alpha);
    std::memcpy(clone->pixels(), pixels(), byteCount());
    return clone;
}

} // namespace graphics
