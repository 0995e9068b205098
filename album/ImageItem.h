//===- album/ImageItem.h - What one page of the paging viewer shows --------===//
//
// An item is either a picture already in memory (`image`, possibly absent) or a
// picture to be read from an address by the viewer's `ImageLoader` (`url`), with
// an optional picture shown meanwhile. The album only ever builds `image` items.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/foundation/Url.h"
#include "platform/graphics/Image.h"

#include <optional>

class ImageItem {
public:
    enum class Kind { image, url };

    static ImageItem image(graphics::ImagePtr picture) {
        return ImageItem(Kind::image, std::move(picture), std::nullopt);
    }
    static ImageItem url(foundation::Url address, graphics::ImagePtr placeholder = nullptr) {
        return ImageItem(Kind::url, std::move(placeholder), std::move(address));
    }

    Kind kind() const { return m_kind; }
    // The picture of an `image` item (may be null); null for a `url` item.
    graphics::ImagePtr picture() const { return m_kind == Kind::image ? m_picture : nullptr; }
    // The address and placeholder of a `url` item.
    const std::optional<foundation::Url>& address() const { return m_address; }
    graphics::ImagePtr placeholder() const { return m_kind == Kind::url ? m_picture : nullptr; }

private:
    ImageItem(Kind kind, graphics::ImagePtr picture, std::optional<foundation::Url> address)
        : m_kind(kind), m_picture(std::move(picture)), m_address(std::move(address)) {}

    Kind m_kind;
    graphics::ImagePtr m_picture;
    std::optional<foundation::Url> m_address;
};
