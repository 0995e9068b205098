//===- platform/ui/collections/CollectionViewFlowLayout.h - Items in lines -===//
//
// The flow layout places a collection view's items in lines: across the view
// for vertical scrolling (lines stack downwards), down the view for horizontal
// scrolling (lines stack to the right). Sizes, spacings and section insets
// come from the collection view's delegate when it answers, else from the
// layout's own values. Within a full line the leftover space is shared
// between the items; the last line of a section keeps the minimum spacing.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/graphics/Geometry.h"
#include "platform/ui/collections/IndexPath.h"

#include <map>
#include <optional>
#include <vector>

namespace ui {

class CollectionView;

enum class ScrollDirection { vertical, horizontal };

class CollectionViewFlowLayout {
public:
    graphics::Size itemSize{50, 50};
    double minimumLineSpacing = 10;
    double minimumInteritemSpacing = 10;
    graphics::EdgeInsets sectionInset;
    ScrollDirection scrollDirection = ScrollDirection::vertical;

    // Computes every item's frame for the collection view's current size and counts.
    void prepare(CollectionView& collectionView);
    graphics::Size contentSize() const { return m_contentSize; }
    std::optional<graphics::Rect> frameForItem(IndexPath indexPath) const;
    // The items whose frames meet `rect`, in order.
    std::vector<IndexPath> indexPathsInRect(graphics::Rect rect) const;

private:
    std::map<IndexPath, graphics::Rect> m_frames;
    graphics::Size m_contentSize;
};

} // namespace ui
