//===- platform/filters/PictureOutput.cpp - Frames out as pictures or PNG files ===//

#include "platform/filters/PictureOutput.h"

#include "platform/foundation/DataFiles.h"
#include "platform/graphics/ImageEncoder.h"

#include <utility>

namespace filters {

namespace {

std::optional<std::string> savePicture(const graphics::ImagePtr& image, const foundation::Url& url,
                                       PictureFileFormat) {
    if (!image)
        return "the frame could not be turned into a picture";
    if (!url.isFileURL())
        return "not a file URL: " + url.absoluteString();
    auto encoded = graphics::encodePng(*image);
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

PictureOutput::PictureOutput(bool onlyCaptureNextFrame)
    : m_onlyCaptureNextFrame(onlyCaptureNextFrame) {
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
    const graphics::ImagePtr image = imageFromFrame(frame);
    if (save) {
        const auto error = savePicture(image, save->url, save->format);
        if (save->completion)
            save->completion(error);
    }
    if (callback && image)
        callback(image);
}

} // namespace filters
