//===- album/ImageLoader.h - Filling an image view from an address ---------===//
//
// A page asks its loader for `url` items only. `URLSessionImageLoader`, the
// default, shows the placeholder at once, then reads the address off the main
// queue — http(s) through the program's HTTP client, file addresses from disk —
// decodes it under the decode pixel limit, and answers on the main queue: on
// success the picture goes into the image view (without animation) and to the
// completion; a failed read, an HTTP error, or bytes that are no picture answer
// null and leave the placeholder where it was. The image view is held weakly: a
// page that went away meanwhile is simply not filled.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/foundation/Url.h"
#include "platform/graphics/Image.h"

#include <functional>
#include <memory>

namespace ui {
class ImageView;
}

class ImageLoader {
public:
    using Completion = std::function<void(graphics::ImagePtr)>;

    virtual ~ImageLoader() = default;
    virtual void loadImage(const foundation::Url& url, graphics::ImagePtr placeholder,
                           const std::shared_ptr<ui::ImageView>& imageView,
                           Completion completion) = 0;
};

class URLSessionImageLoader : public ImageLoader {
public:
    void loadImage(const foundation::Url& url, graphics::ImagePtr placeholder,
                   const std::shared_ptr<ui::ImageView>& imageView, Completion completion) override;
};
