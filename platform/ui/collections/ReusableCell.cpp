//===- platform/ui/collections/ReusableCell.cpp - A cell that lists hand out again -===//
#include "platform/ui/collections/ReusableCell.h"

namespace ui {

ReusableCell::ReusableCell(Rect frame) : View(frame) {
}

const std::shared_ptr<View>& ReusableCell::contentView() {
    if (!m_contentView) {
        m_contentView = std::make_shared<View>(Rect{{0, 0}, bounds().size});
        // Inserted at index 0, ahead of any subviews the cell already has.
        insertSubview(m_contentView, 0);
    }
    return m_contentView;
}

// Resizes an existing content view to fill the cell's current bounds; it never creates one.
void ReusableCell::layoutSubviews() {
    View::layoutSubviews();
    if (m_contentView)
        m_contentView->setFrame(Rect{{0, 0}, bounds().size});
}

} // namespace ui
