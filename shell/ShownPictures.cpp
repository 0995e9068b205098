/*
 * Tells whether a collection view already shows its pictures. It needs at least `count` items,
 * lays the list out, and then walks each visible cell's view tree. Hidden subtrees are skipped,
 * and any image view without an image or still waiting for pixels fails the check.
 */
#include "shell/ShownPictures.h"

#include "platform/ui/views/ImageView.h"

namespace {

bool picturesAtHand(const ui::View& view) {
    if (const auto* image = dynamic_cast<const ui::ImageView*>(&view);
        image && (!image->image() || image->isWaitingForPixels()))
        return false;
    for (const auto& subview : view.subviews())
        if (!subview->isHidden() && !picturesAtHand(*subview))
            return false;
    return true;
}

} // namespace

bool shell::showsItsPictures(ui::CollectionView& list, int count) {
    if (list.numberOfItems(0) < count)
        return false;
    list.layoutIfNeeded();
    const auto cells = list.visibleCells();
    // A positive count with no visible cells means nothing is laid out yet.
    if (count > 0 && cells.empty())
        return false;
    for (const auto& cell : cells)
        if (!picturesAtHand(*cell))
            return false;
    return true;
}
