/*
 * Converts between EXIF orientation values and the Orientation enum, builds the transform that
 * stands stored pixels upright, and constructs images that are eager, without pixels, or lazily
 * backed. A lazily backed image delegates to LazyPixels, which decodes through its source only
 * when asked. The process-wide DecodedBitmapCache keeps the results under a key of the owner id
 * and a pixel size. A weak pointer shares the full pixels with whoever still holds them, and a
 * per-image mutex serialises decodes so two askers share one.
 */
#include "platform/graphics/Image.h"

#include "platform/graphics/DecodedBitmapCache.h"

#include <cmath>
#include <mutex>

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
    // Covers 1 and every value outside 1...8.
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
    // Reached only for a value outside the enum.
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

struct Image::LazyPixels {
    // Pixel dimensions are rounded to integers once, and these are the sizes a full decode must
    // match and the cache keys use.
    LazyPixels(BitmapSource makePixels, Size pixels)
        : owner(DecodedBitmapCache::makeOwner()), source(std::move(makePixels)),
          width(static_cast<int>(std::lround(pixels.width))),
          height(static_cast<int>(std::lround(pixels.height))) {}
    // Drops every cache entry this owner made, full or reduced, once the image goes.
    ~LazyPixels() { DecodedBitmapCache::shared().forget(owner); }
    LazyPixels(const LazyPixels&) = delete;
    LazyPixels& operator=(const LazyPixels&) = delete;

    std::shared_ptr<const Bitmap> full();
    std::shared_ptr<const Bitmap> forDisplay(int wantedWidth, int wantedHeight);
    std::shared_ptr<const Bitmap> forDisplayIfAtHand(int wantedWidth, int wantedHeight);
    // The full pixels when someone still holds them or the cache keeps them.
    std::shared_ptr<const Bitmap> fullIfAtHand();
    // Pixels that serve a display of the wanted size without decoding: the full
    // ones at hand, or a reduced decode the cache keeps. Called with `mutex` held.
    std::shared_ptr<const Bitmap> displayPixelsAtHand(int wantedWidth, int wantedHeight);

    const std::uint64_t owner;
    const BitmapSource source;
    const int width;
    const int height;
    std::mutex mutex;
    // The full pixels last answered, so holders and askers share one copy.
    std::weak_ptr<const Bitmap> recent;
};

// Runs without locking; both callers reach it with `mutex` held.
std::shared_ptr<const Bitmap> Image::LazyPixels::fullIfAtHand() {
    auto& cache = DecodedBitmapCache::shared();
    const DecodedBitmapCache::Key key{owner, width, height};
    if (auto kept = cache.find(key))
        return kept;
    if (auto held = recent.lock()) {
        // Pixels still held outside but evicted from the cache go back in, so later askers find
        // them there too.
        cache.insert(key, held);
        return held;
    }
    return nullptr;
}

std::shared_ptr<const Bitmap> Image::LazyPixels::full() {
    std::lock_guard lock(mutex);
    if (auto pixels = fullIfAtHand())
        return pixels;
    // No size asks for exactly the image's pixel size.
    auto made = source(std::nullopt);
    // Pixels of another size would be drawn wrongly by everyone who trusts pixelSize().
    if (!made || made->width() != width || made->height() != height)
        return nullptr;
    // Kept weak, so the image itself never pins the pixels in memory.
    recent = made;
    DecodedBitmapCache::shared().insert({owner, width, height}, made);
    return made;
}

std::shared_ptr<const Bitmap> Image::LazyPixels::displayPixelsAtHand(int wantedWidth,
                                                                     int wantedHeight) {
    if (auto pixels = fullIfAtHand())
        return pixels;
    // Once the wanted size reaches the full size in either dimension only the full pixels serve;
    // reduced entries are keyed by the exact wanted size, so 300x200 and 301x200 are separate
    // entries.
    if (wantedWidth >= width || wantedHeight >= height)
        return nullptr;
    return DecodedBitmapCache::shared().find({owner, wantedWidth, wantedHeight});
}

std::shared_ptr<const Bitmap> Image::LazyPixels::forDisplay(int wantedWidth, int wantedHeight) {
    // Checked before locking because full() takes the same non-recursive mutex itself.
    if (wantedWidth >= width || wantedHeight >= height)
        return full();
    std::lock_guard lock(mutex);
    if (auto pixels = displayPixelsAtHand(wantedWidth, wantedHeight))
        return pixels;
    // Example: a 4000x3000 image wanted at 1000x750 asks the source for at least that, and caches
    // the result under {owner, 1000, 750}.
    auto made = source(Size{static_cast<double>(wantedWidth), static_cast<double>(wantedHeight)});
    if (made)
        DecodedBitmapCache::shared().insert({owner, wantedWidth, wantedHeight}, made);
    return made;
}

std::shared_ptr<const Bitmap> Image::LazyPixels::forDisplayIfAtHand(int wantedWidth,
                                                                    int wantedHeight) {
    // A decode under way holds the lock: waiting for it is what the caller avoids.
    std::unique_lock lock(mutex, std::try_to_lock);
    if (!lock.owns_lock())
        return nullptr;
    return displayPixelsAtHand(wantedWidth, wantedHeight);
}

Image::Image(std::shared_ptr<const Bitmap> bitmap, Size sizeInPoints, double scale,
             Orientation orientation)
    : m_bitmap(std::move(bitmap)), m_pointSize(sizeInPoints), m_scale(scale),
      m_orientation(orientation) {
}

ImagePtr Image::make(std::shared_ptr<const Bitmap> bitmap, double scale, Orientation orientation) {
    // A null bitmap or a scale of zero or less gives no image at all.
    if (!bitmap || scale <= 0)
        return nullptr;
    Size pixels{static_cast<double>(bitmap->width()), static_cast<double>(bitmap->height())};
    if (swapsWidthAndHeight(orientation))
        pixels = {pixels.height, pixels.width};
    return std::make_shared<const Image>(
        std::move(bitmap), Size{pixels.width / scale, pixels.height / scale}, scale, orientation);
}

ImagePtr Image::withoutBitmap(Size sizeInPoints, double scale) {
    // Size and scale are stored as given, without any checks.
    return std::make_shared<const Image>(nullptr, sizeInPoints, scale, Orientation::up);
}

ImagePtr Image::lazilyBacked(Size pixelSize, BitmapSource source, double scale) {
    if (!source || pixelSize.isEmpty() || scale <= 0)
        return nullptr;
    // Built non-const so that m_lazy can still be set before it is handed out as an ImagePtr.
    auto image = std::make_shared<Image>(
        nullptr, Size{pixelSize.width / scale, pixelSize.height / scale}, scale, Orientation::up);
    image->m_lazy = std::make_shared<LazyPixels>(std::move(source), pixelSize);
    return image;
}

std::shared_ptr<const Bitmap> Image::bitmap() const {
    return m_lazy ? m_lazy->full() : m_bitmap;
}

std::shared_ptr<const Bitmap> Image::bitmapForDisplay(Size pixels) const {
    if (!m_lazy)
        return m_bitmap;
    // Rounding up makes the pixels cover the asked size: 1000.2 wide asks for 1001.
    return m_lazy->forDisplay(static_cast<int>(std::ceil(pixels.width)),
                              static_cast<int>(std::ceil(pixels.height)));
}

std::shared_ptr<const Bitmap> Image::bitmapForDisplayIfAtHand(Size pixels) const {
    if (!m_lazy)
        return m_bitmap;
    return m_lazy->forDisplayIfAtHand(static_cast<int>(std::ceil(pixels.width)),
                                      static_cast<int>(std::ceil(pixels.height)));
}

Size Image::size() const {
    return m_pointSize;
}

Size Image::pixelSize() const {
    // Derived from the point size and scale rather than stored, so it is the upright size.
    return {m_pointSize.width * m_scale, m_pointSize.height * m_scale};
}

} // namespace graphics
