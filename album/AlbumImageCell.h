//===- album/AlbumImageCell.h - One thumbnail of the album grid -----------===//
//
// A square cell whose image view fills it, showing "Album.ImagePlaceholder"
// until the grid gives it a picture. The picture is decoded off the main thread
// and shows once its pixels are ready. Highlighted it shrinks to 98% over a
// tenth of a second, and grows back when the highlight ends.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/ui/collections/CollectionViewCell.h"

#include <memory>

namespace ui {
class ImageView;
}

class AlbumImageCell : public ui::CollectionViewCell {
public:
    static constexpr double highlightDuration = 0.1;
    static constexpr double highlightScale = 0.98;

    // Builds the cell's image view and connects the outlet.
    static std::shared_ptr<AlbumImageCell> make();

    std::weak_ptr<ui::ImageView> imageView;

    void setHighlighted(bool highlighted) override;

private:
    void animateHighlight(bool highlighted);
};
