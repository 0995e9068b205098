//===- album/ImageViewerOption.h - The paging viewer's theme and settings --===//
//
// A list of options is applied in order when the viewer's view loads; where a
// case occurs twice the later one wins. The album passes only `theme(dark)`.
//
//   theme              background black (dark) or white (light), close item
//                      tinted white (dark) or black (light), status bar light
//                      content (dark) or default (light)
//   contentMode        the tapped thumbnail's content mode, and the one the
//                      picture flies back into it with
//   closeIcon          the close item's image
//   rightNavItemTitle  a right navigation item with a title; a tap hands
//   rightNavItemIcon   `onTap` the shown page's index (or with an image)
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/graphics/Image.h"
#include "platform/ui/views/View.h"

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

enum class ImageViewerTheme { light, dark };

struct ImageViewerOption {
    using OnTap = std::function<void(int index)>;

    struct Theme {
        ImageViewerTheme theme;
    };
    struct ContentMode {
        ui::ContentMode mode;
    };
    struct CloseIcon {
        graphics::ImagePtr image;
    };
    struct RightNavItemTitle {
        std::string title;
        OnTap onTap;
    };
    struct RightNavItemIcon {
        graphics::ImagePtr image;
        OnTap onTap;
    };
    using Value = std::variant<Theme, ContentMode, CloseIcon, RightNavItemTitle, RightNavItemIcon>;

    static ImageViewerOption theme(ImageViewerTheme theme) { return {Theme{theme}}; }
    static ImageViewerOption contentMode(ui::ContentMode mode) { return {ContentMode{mode}}; }
    static ImageViewerOption closeIcon(graphics::ImagePtr image) {
        return {CloseIcon{std::move(image)}};
    }
    static ImageViewerOption rightNavItemTitle(std::string title, OnTap onTap = {}) {
        return {RightNavItemTitle{std::move(title), std::move(onTap)}};
    }
    static ImageViewerOption rightNavItemIcon(graphics::ImagePtr image, OnTap onTap = {}) {
        return {RightNavItemIcon{std::move(image), std::move(onTap)}};
    }

    Value value;
};

namespace album {

// The last `contentMode` option of the list, else scale aspect fill.
inline ui::ContentMode contentModeOption(const std::vector<ImageViewerOption>& options) {
    ui::ContentMode mode = ui::ContentMode::scaleAspectFill;
    for (const auto& option : options) {
        if (const auto* set = std::get_if<ImageViewerOption::ContentMode>(&option.value))
            mode = set->mode;
    }
    return mode;
}

} // namespace album
