#include "platform/photos/ImageManager.h"

#include "platform/dispatch/Queue.h"
#include "platform/graphics/ImageDecoder.h"

namespace photos {

namespace {

struct Picture {
    graphics::ImagePtr image;
    std::optional<foundation::Error> error;
};

Picture loadPicture(const Asset& asset, graphics::Size targetSize, ImageContentMode mode) {
    const graphics::Size stored{static_cast<double>(asset.pixelWidth()),
                                static_cast<double>(asset.pixelHeight())};
    const auto wanted = detail::deliveredPixelSize(stored, targetSize, mode);
    graphics::DecodeOptions options;
    if (wanted != stored)
        options.minimumPixelSize = wanted;
    auto decoded = graphics::decodeImageFile(asset.originalFile(), options);
    if (!decoded)
        return {nullptr,
                foundation::Error{"Photos: no picture for the asset " + asset.localIdentifier() +
                                  ": " + decoded.error().message}};
    const auto& image = decoded.value();
    const auto size = stored.isEmpty()
                          ? detail::deliveredPixelSize(image->pixelSize(), targetSize, mode)
                          : wanted;
    auto drawn = detail::drawnUpright(image, size);
    if (!drawn)
        return {nullptr, foundation::Error{"Photos: the picture of the asset " +
                                           asset.localIdentifier() + " cannot be drawn"}};
    return {std::move(drawn), std::nullopt};
}

} // namespace

std::shared_ptr<ImageManager> ImageManager::defaultManager() {
    static const auto manager = std::make_shared<ImageManager>();
    return manager;
}

ImageRequestID ImageManager::requestImage(const Asset& asset, graphics::Size targetSize,
                                          ImageContentMode contentMode,
                                          const std::optional<ImageRequestOptions>& options,
                                          ImageResultHandler resultHandler) {
    const ImageRequestID requestID = m_nextRequestID++;
    {
        std::lock_guard lock(m_mutex);
        m_pending.insert(requestID);
    }
    auto work = [self = shared_from_this(), asset, targetSize, contentMode,
                 requestID](bool synchronous, ImageResultHandler handler) {
        ImageResultInfo info;
        info.requestID = requestID;
        Picture picture;
        if (self->isCancelled(requestID))
            info.isCancelled = true;
        else
            picture = loadPicture(asset, targetSize, contentMode);
        info.error = std::move(picture.error);
        auto deliver = [self, handler = std::move(handler), image = std::move(picture.image),
                        info = std::move(info)]() mutable {
            if (!self->finish(info.requestID)) {
                info.isCancelled = true;
                image = nullptr;
            }
            if (handler)
                handler(image, info);
        };
        if (synchronous)
            deliver();
        else
            dispatch::mainQueue().async(std::move(deliver));
    };
    if (options && options->isSynchronous) {
        work(true, std::move(resultHandler));
    } else {
        dispatch::globalQueue(dispatch::QoS::userInitiated)
            .async([work = std::move(work), handler = std::move(resultHandler)]() mutable {
                work(false, std::move(handler));
            });
    }
    return requestID;
}

void ImageManager::cancelImageRequest(ImageRequestID requestID) {
    std::lock_guard lock(m_mutex);
    if (m_pending.contains(requestID))
        m_cancelled.insert(requestID);
}

bool ImageManager::isCancelled(ImageRequestID requestID) {
    std::lock_guard lock(m_mutex);
    return m_cancelled.contains(requestID);
}

bool ImageManager::finish(ImageRequestID requestID) {
    std::lock_guard lock(m_mutex);
    m_pending.erase(requestID);
    return m_cancelled.erase(requestID) == 0;
}

} // namespace photos
