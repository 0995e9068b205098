//===- platform/ui/CollectionViewCell.cpp - One item of a collection view ---===//
#include "platform/ui/CollectionViewCell.h"

namespace ui {

CollectionViewCell::CollectionViewCell(Rect frame) : View(frame) {
}

// Makes the content view on first request, sized to the cell's bounds and inserted as subview 0.
const std::shared_ptr<View>& CollectionViewCell::contentView() {
    if (!m_contentView) {
        m_contentView = std::make_shared<View>(Rect{{0, 0}, bounds().size});
        insertSubview(m_contentView, 0);
    }
    return m_contentView;
}

void CollectionViewCell::layoutSubviews() {
    View::layoutSubviews();
    // Layout only resizes a content view that already exists and never creates one.
    if (m_contentView)
        m_contentView->setFrame(Rect{{0, 0}, bounds().size});
}

} // namespace ui
