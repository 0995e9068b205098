//===- editors/FrameCell.h - A thumbnail of the frame screen's strip -------===//
//
// One frame's thumbnail (the frame picture itself), the "FrameCell" prototype
// of the "PictureFrameVC" scene. The selected frame's thumbnail has a 2-point
// black border. Every cell listens for "DidSelectFrame" (the chosen index path
// as the object) from the moment it is made until it is released, and marks
// or unmarks itself by comparing that index path with its own.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/collections/CollectionViewCell.h"
#include "platform/ui/collections/IndexPath.h"

#include <memory>
#include <optional>

namespace ui {
class ImageView;
}

inline constexpr const char* DidSelectFrame = "DidSelectFrame";

class FrameCell : public ui::CollectionViewCell {
public:
    using ui::CollectionViewCell::CollectionViewCell;

    // The prototype as the storyboard makes it: the thumbnail view filling the cell,
    // already listening.
    static std::shared_ptr<FrameCell> makeFromStoryboard();
    ~FrameCell() override;

    std::weak_ptr<ui::ImageView> frameImageView;
    std::optional<ui::IndexPath> indexPath;

    void didSelectFilter(const foundation::Notification& notification);
    // Border colour black and width 2 when marked, else width 0.
    void setMarked(bool marked);

private:
    void awakeFromStoryboard();

    foundation::ObserverToken m_observation;
};
