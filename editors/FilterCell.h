//===- editors/FilterCell.h - A thumbnail of the sketch editor's strip -----===//
//
// One catalogue filter's thumbnail, 70 x 70 points, from the nib "FilterCell"
// (registerEditorNibs). The editor marks the selected item with an overlay,
// a direct subview of the content view tagged 19:
//  - on the first item, a dark veil (black at 0.3), made once and reused;
//  - on every other item, a white veil (0.6) with a 2-point black border and
//    the "TuneAnimatedIcon" animation at half the cell's size, playing once:
//    tapping that item again opens or closes the adjustment board.
// Showing fades the overlay in over 0.25 s unless one is already there (also
// while it fades out); hiding fades the first tagged view out and then removes
// it. Reuse keeps the overlay: the editor shows or hides it each time it
// configures the cell.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/ui/collections/CollectionViewCell.h"
#include "platform/ui/collections/IndexPath.h"

#include <memory>
#include <optional>

namespace ui {
class ImageView;
}

class FilterCell : public ui::CollectionViewCell {
public:
    static constexpr int SelectedLayerTag = 19;
    static constexpr double fadeDuration = 0.25;

    using ui::CollectionViewCell::CollectionViewCell;

    std::weak_ptr<ui::ImageView> imageView;
    std::optional<ui::IndexPath> indexPath;

    // The first item's overlay, made on first use.
    const std::shared_ptr<ui::View>& SelectedLayerOriginal();

    void showSelectedLayer();
    void hideSelectedLayer();
    bool hasSelectedLayer();
    std::shared_ptr<ui::View> makeTuneSelectedLayer();

private:
    std::shared_ptr<ui::View> m_selectedLayerOriginal;
};
