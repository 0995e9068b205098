//===- album/URLSessionImageLoader.cpp - The default image loader ----------===//
#include "album/ImageLoader.h"
#include "platform/dispatch/Queue.h"
#include "platform/graphics/ImageDecoder.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/views/ImageView.h"

#include <span>

namespace {

// Pictures of a phone camera stay well below this; the decoder's pixel limit
// still decides what is decoded.
constexpr std::uint64_t maximumPictureBytes = 64u << 20;

// Where HTTP answers arrive and are decoded: one serial queue that lives for the
// whole run, as the client asks of a delivery queue.
dispatch::Queue& decodingQueue() {
    // Created once on first use and never released, so the queue outlives every fetch handed to
    // it; function-local static initialisation is thread-safe.
    static const std::shared_ptr<dispatch::Queue> queue =
        dispatch::makeSerialQueue("album.image-loader");
    return *queue;
}

// Every outcome ends here, so the view and the completion are only touched on the main queue. A
// null picture leaves the view as it was, with the placeholder if one was set, but still reaches
// the completion. A view freed meanwhile is skipped.
void answerOnMain(graphics::ImagePtr picture, std::weak_ptr<ui::ImageView> weakView,
                  ImageLoader::Completion completion) {
    dispatch::mainQueue().async([picture = std::move(picture), weakView = std::move(weakView),
                                 completion = std::move(completion)] {
        if (picture) {
            // Without animation, so the picture replaces the placeholder at once instead of
            // joining an animation in progress.
            ui::performWithoutAnimation([&] {
                if (auto view = weakView.lock())
                    view->setImage(picture);
            });
        }
        if (completion)
            completion(picture);
    });
}

// A failed decode becomes a null picture, the loader's only failure signal.
graphics::ImagePtr decoded(const foundation::Result<graphics::ImagePtr>& result) {
    return result.valueOr(nullptr);
}

} // namespace

void URLSessionImageLoader::loadImage(const foundation::Url& url, graphics::ImagePtr placeholder,
                                      const std::shared_ptr<ui::ImageView>& imageView,
                                      Completion completion) {
    // The placeholder appears at once, on the caller's thread, before any loading starts.
    if (placeholder && imageView)
        imageView->setImage(std::move(placeholder));
    // Held weakly, so a pending load never keeps the view alive.
    std::weak_ptr<ui::ImageView> weakView = imageView;

    // Local files skip HTTP and are decoded on a background queue.
    if (url.isFileURL()) {
        dispatch::globalQueue(dispatch::QoS::background)
            .async([path = url.filePath(), weakView, completion = std::move(completion)] {
                answerOnMain(decoded(graphics::decodeImageFile(path)), weakView, completion);
            });
        return;
    }
    // Any other scheme fails at once, yet still answers asynchronously on the main queue.
    if (url.scheme() != "http" && url.scheme() != "https") {
        answerOnMain(nullptr, weakView, std::move(completion));
        return;
    }
    net::HttpRequest request{.url = url.absoluteString(), .maxBodyBytes = maximumPictureBytes};
    net::HttpClient::fetch(
        std::move(request),
        {.onCompletion =
             [weakView,
              completion = std::move(completion)](foundation::Result<net::HttpResponse> answer) {
                 graphics::ImagePtr picture;
                 // Transport errors and unsuccessful responses both give a null picture; the body
                 // is only decoded on success.
                 if (answer && answer.value().succeeded()) {
                     const std::string& body = answer.value().body;
                     const auto* bytes = reinterpret_cast<const std::uint8_t*>(body.data());
                     picture = decoded(graphics::decodeImage(std::span(bytes, body.size())));
                 }
                 answerOnMain(std::move(picture), weakView, completion);
             }},
        &decodingQueue());
}
