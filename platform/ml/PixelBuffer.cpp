/*
 * Creates zero-filled pixel buffers after checking their sides, pads each row to a multiple of 64
 * bytes, and counts nested locks so that unlock() never drives the count below zero.
 */
#include "platform/ml/PixelBuffer.h"

#include <new>
#include <string>

namespace ml {

using foundation::Error;
using foundation::ErrorKind;

foundation::Result<std::shared_ptr<PixelBuffer>> PixelBuffer::create(int width, int height) {
    if (width <= 0 || height <= 0)
        return Error(ErrorKind::invalidInput, "a pixel buffer of " + std::to_string(width) + " x " +
                                                  std::to_string(height) + " pixels");
    if (width > maximumSide || height > maximumSide)
        return Error(ErrorKind::tooLarge, "a pixel buffer of " + std::to_string(width) + " x " +
                                              std::to_string(height) + " pixels is over " +
                                              std::to_string(maximumSide) + " a side");
    // Rounds each row up to the next multiple of 64 bytes. For example, a width of 100 gives 400
    // bytes, and (400 + 63) / 64 * 64 = 448.
    const std::size_t rowBytes = (static_cast<std::size_t>(width) * bytesPerPixel + 63) / 64 * 64;
    // The trailing () zero-fills the array, and nothrow turns a failed allocation into a null
    // pointer, which is reported as tooLarge.
    std::unique_ptr<std::uint8_t[]> pixels(new (std::nothrow) std::uint8_t[rowBytes * height]());
    if (!pixels)
        return Error(ErrorKind::tooLarge, "no memory for a pixel buffer of " +
                                              std::to_string(width) + " x " +
                                              std::to_string(height) + " pixels");
    return std::make_shared<PixelBuffer>(width, height, rowBytes, std::move(pixels));
}

PixelBuffer::PixelBuffer(int width, int height, std::size_t bytesPerRow,
                         std::unique_ptr<std::uint8_t[]> pixels)
    : m_width(width), m_height(height), m_bytesPerRow(bytesPerRow), m_pixels(std::move(pixels)) {
}

void PixelBuffer::unlock() {
    int locks = m_locks.load();
    // Decrements only while the count is positive, so an unlock() without a matching lock leaves
    // the count at zero; a failed exchange reloads `locks` and retries.
    while (locks > 0 && !m_locks.compare_exchange_weak(locks, locks - 1)) {
    }
}

} // namespace ml
