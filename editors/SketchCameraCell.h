//===- editors/SketchCameraCell.h - One filter of the sketch camera's strip -===//
//
// A 70 x 70 cell showing a filter's thumbnail. The mark of the filter the
// preview shows is a 2-point black border on the thumbnail's layer
// (`setSelectedBorder`), taken off by `clearSelectedBorder`. The cell comes
// from the nib "SketchCameraCell" (`registerSketchCameraCellNib`), which
// connects `imageView`.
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

class SketchCameraCell final : public ui::CollectionViewCell {
public:
    static constexpr double borderWidth = 2;

    using ui::CollectionViewCell::CollectionViewCell;

    std::weak_ptr<ui::ImageView> imageView;
    // The strip item the cell shows.
    std::optional<ui::IndexPath> indexPath;

    void setSelectedBorder();
    void clearSelectedBorder();
};

namespace editors {

// Registers the nib "SketchCameraCell".
void registerSketchCameraCellNib();

} // namespace editors
