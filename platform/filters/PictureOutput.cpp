//===- platform/filters/PictureOutput.cpp - Frames out as pictures or PNG files ===//

#include "platform/filters/PictureOutput.h"

#include "platform/foundation/DataFiles.h"
#include "platform/graphics/ImageEncoder.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace filters {

namespace {

// Spare bitmaps an output keeps: enough for a caller that holds the previous
// picture while the next is made.
constexpr std::size_t maximumSpareBitmaps = 2;

std::optional<std::string> savePicture(const graphics::ImagePtr& image, const foundation::Url& url,
                                       PictureFileFormat) {
    if (!image)
        return "the frame could not be turned into a picture";
    if (!url.isFileURL())
        return "not a file URL: " + url.absoluteString();
    // A saved frame is a capture, read back soon: compress it for speed.
    auto encoded = graphics::encodePng(*image, graphics::PngCompression::fast);
    if (!encoded)
        return encoded.error().message;
    auto written = foundation::writeAtomically(url.filePath(), encoded.value());
    if (!written)
        return written.error().message;
    return std::nullopt;
}

} // namespace

graphics::ImagePtr imageFromFrame(const Frame& frame) {
    if (frame.isEmpty())
        return nullptr;
    auto bitmap = graphics::Bitmap::makeUninitialized(frame.width(), frame.height());
    if (!bitmap)
        return nullptr;
    frame.renderInto(bitmap->pixels(), bitmap->stride());
    return graphics::Image::make(std::move(bitmap));
}

// Bitmaps whose pictures are all gone, kept for the next frame of that size.
// Each picture gets a bitmap of its own identity (work kept under a bitmap's
// identity must never be served for another picture): the pixels are reused,
// the bitmap handed out is new, and when its last holder lets go the deleter
// shelves it again (or frees it once the output is gone).
struct PictureOutput::BitmapShelf {
    std::mutex mutex;
    std::vector<std::unique_ptr<graphics::Bitmap>> spare;
};

graphics::ImagePtr PictureOutput::imageFromPool(const Frame& frame) {
    if (frame.isEmpty())
        return nullptr;
    std::unique_ptr<graphics::Bitmap> bitmap;
    {
        std::lock_guard lock(m_shelf->mutex);
        auto& spare = m_shelf->spare;
        const auto fits = std::find_if(spare.begin(), spare.end(), [&](const auto& kept) {
            return kept->width() == frame.width() && kept->height() == frame.height();
        });
        if (fits != spare.end()) {
            bitmap = std::move(*fits);
            spare.erase(fits);
        } else {
            spare.clear(); // the size changed
        }
    }
    if (!bitmap) {
        const auto bytes =
            static_cast<std::size_t>(frame.width()) * static_cast<std::size_t>(frame.height()) * 4;
        bitmap = std::make_unique<graphics::Bitmap>(
            frame.width(), frame.height(), graphics::AlphaInfo::premultipliedFirst,
            std::make_unique_for_overwrite<std::uint8_t[]>(bytes));
    }
    frame.renderInto(bitmap->pixels(), bitmap->stride());
    std::weak_ptr<BitmapShelf> shelf = m_shelf;
    std::shared_ptr<graphics::Bitmap> shared(bitmap.release(), [shelf](graphics::Bitmap* done) {
        std::unique_ptr<graphics::Bitmap> owned(done);
        if (auto kept = shelf.lock()) {
            std::lock_guard lock(kept->mutex);
            if (kept->spare.size() < maximumSpareBitmaps)
                kept->spare.push_back(std::move(owned));
        }
    });
    return graphics::Image::make(std::move(shared));
}

PictureOutput::PictureOutput(bool onlyCaptureNextFrame)
    : m_shelf(std::make_shared<BitmapShelf>()), m_onlyCaptureNextFrame(onlyCaptureNextFrame) {
}

bool PictureOutput::onlyCaptureNextFrame() const {
    std::lock_guard lock(m_mutex);
    return m_onlyCaptureNextFrame;
}

void PictureOutput::setOnlyCaptureNextFrame(bool onlyCaptureNextFrame) {
    std::lock_guard lock(m_mutex);
    m_onlyCaptureNextFrame = onlyCaptureNextFrame;
}

void PictureOutput::setImageAvailableCallback(ImageCallback callback) {
    std::lock_guard lock(m_mutex);
    m_callback = std::move(callback);
}

void PictureOutput::saveNextFrameToURL(const foundation::Url& url, PictureFileFormat format,
                                       SaveCompletion completion) {
    std::lock_guard lock(m_mutex);
    m_pendingSave = PendingSave{url, format, std::move(completion)};
}

void PictureOutput::newFrame(const Frame& frame, int) {
    ImageCallback callback;
    std::optional<PendingSave> save;
    {
        std::lock_guard lock(m_mutex);
        save = std::exchange(m_pendingSave, std::nullopt);
        if (m_callback && !(m_onlyCaptureNextFrame && m_delivered)) {
            callback = m_callback;
            m_delivered = true;
        }
    }
    if (!callback && !save)
        return;
    const graphics::ImagePtr image = imageFromPool(frame);
    if (save) {
        const auto error = savePicture(image, save->url, save->format);
        if (save->completion)
            save->completion(error);
    }
    if (callback && image)
        callback(image);
}

} // namespace filters
