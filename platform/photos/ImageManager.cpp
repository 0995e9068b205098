#include "platform/photos/ImageManager.h"

#include "platform/dispatch/Queue.h"
#include "platform/graphics/ImageDecoder.h"
#include "platform/graphics/ImageHeader.h"

#include <filesystem>

namespace photos {

namespace {

struct Picture {
    graphics::ImagePtr image;
    std::optional<foundation::Error> error;
};

// What tells the original file apart from one put in its place later.
struct FileStamp {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type modified;
    bool operator==(const FileStamp&) const = default;
};

std::optional<FileStamp> stampOf(const std::filesystem::path& path) {
    std::error_code error;
    FileStamp stamp{std::filesystem::file_size(path, error), {}};
    if (error)
        return std::nullopt;
    stamp.modified = std::filesystem::last_write_time(path, error);
    if (error)
        return std::nullopt;
    return stamp;
}

// How to make the answered picture again from its original.
struct Recipe {
    std::filesystem::path file;
    std::optional<FileStamp> stamp;
    // What the answered picture was decoded with, so that it decodes the same again.
    std::optional<graphics::Size> decodedCovering;
    graphics::Size delivered;
};

// The original decoded no smaller than `minimum` covers, drawn upright at `size`.
graphics::ImagePtr decodeUpright(const Recipe& recipe, std::optional<graphics::Size> minimum,
                                 const std::optional<graphics::Size>& size) {
    graphics::DecodeOptions options;
    options.minimumPixelSize = minimum;
    auto decoded = graphics::decodeImageFile(recipe.file, options);
    if (!decoded)
        return nullptr;
    const auto& image = decoded.value();
    return detail::drawnUpright(image, size.value_or(image->pixelSize()));
}

// Makes the answered picture's pixels on demand, and smaller ones for display,
// from the original as long as it is the file the picture was made from.
graphics::BitmapSource sourceFor(Recipe recipe) {
    return [recipe = std::move(recipe)](
               std::optional<graphics::Size> minimum) -> std::shared_ptr<const graphics::Bitmap> {
        if (!recipe.stamp || stampOf(recipe.file) != recipe.stamp)
            return nullptr;
        if (!minimum) {
            auto full = decodeUpright(recipe, recipe.decodedCovering, recipe.delivered);
            return full ? full->bitmap() : nullptr;
        }
        // A reduced JPEG decode comes close to the size, other formats decode whole;
        // either is drawn down to just what covers it here, off the screen's thread,
        // so that the screen can draw the pixels as they are.
        auto small = decodeUpright(recipe, *minimum, std::nullopt);
        if (small)
            small = detail::drawnUpright(small,
                                         detail::deliveredPixelSize(small->pixelSize(), *minimum,
                                                                    ImageContentMode::aspectFill));
        return small ? small->bitmap() : nullptr;
    };
}

Picture loadPicture(const Asset& asset, graphics::Size targetSize, ImageContentMode mode) {
    const graphics::Size stored{static_cast<double>(asset.pixelWidth()),
                                static_cast<double>(asset.pixelHeight())};
    const auto wanted = detail::deliveredPixelSize(stored, targetSize, mode);
    Recipe recipe{asset.originalFile(), stampOf(asset.originalFile()), std::nullopt, wanted};
    if (wanted != stored)
        recipe.decodedCovering = wanted;
    const auto noPicture = [&](const std::string& why) {
        return Picture{nullptr, foundation::Error{"Photos: no picture for the asset " +
                                                  asset.localIdentifier() + ": " + why}};
    };
    if (recipe.stamp && !stored.isEmpty()) {
        // The answer keeps only the way back to its pixels, so that a grid of a
        // thousand pictures does not hold them all, and reads only the original's
        // header and walks its data to the end: a screen listing thousands waits
        // for no decode, and the pixels are decoded once something draws them.
        if (auto header = graphics::readImageHeaderFile(recipe.file); !header)
            return noPicture(header.error().message);
        return {graphics::Image::lazilyBacked(wanted, sourceFor(std::move(recipe))), std::nullopt};
    }
    graphics::DecodeOptions options;
    options.minimumPixelSize = recipe.decodedCovering;
    auto decoded = graphics::decodeImageFile(recipe.file, options);
    if (!decoded)
        return noPicture(decoded.error().message);
    const auto& image = decoded.value();
    const auto size = stored.isEmpty()
                          ? detail::deliveredPixelSize(image->pixelSize(), targetSize, mode)
                          : wanted;
    auto drawn = detail::drawnUpright(image, size);
    if (!drawn)
        return {nullptr, foundation::Error{"Photos: the picture of the asset " +
                                           asset.localIdentifier() + " cannot be drawn"}};
    if (!recipe.stamp)
        return {std::move(drawn), std::nullopt};
    recipe.delivered = size;
    return {graphics::Image::lazilyBacked(size, sourceFor(std::move(recipe))), std::nullopt};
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
        // At the caller's quality of service: what a background task asks for waits
        // behind what a screen needs now.
        const auto qos =
            dispatch::isMainThread() ? dispatch::QoS::userInitiated : dispatch::currentQoS();
        dispatch::globalQueue(qos).async(
            [work = std::move(work), handler = std::move(resultHandler)]() mutable {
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
