//===- platform/ui/collections/TableViewCell.cpp - One row of a table view -===//
#include "platform/ui/collections/TableViewCell.h"

#include "platform/graphics/GraphicsContext.h"
#include "platform/ui/views/Label.h"

#include <algorithm>

namespace ui {

namespace {

// The fill behind cells that are selected or highlighted.
const Color selectedRowColor = Color::grey(0.85);

} // namespace

TableViewCell::TableViewCell(Rect frame) : ReusableCell(frame) {
}

const std::shared_ptr<Label>& TableViewCell::textLabel() {
    if (!m_textLabel) {
        m_textLabel = std::make_shared<Label>();
        // Creates the content view too if it does not exist yet. `setNeedsLayout` lets the next
        // `layoutSubviews` give the label its frame.
        contentView()->addSubview(m_textLabel);
        setNeedsLayout();
    }
    return m_textLabel;
}

void TableViewCell::layoutSubviews() {
    // The base runs first so the content view is sized. The label is inset by `textInset` on both
    // sides and spans the full height, with its width floored at 0 for cells narrower than 32.
    ReusableCell::layoutSubviews();
    if (m_textLabel) {
        const Size size = bounds().size;
        m_textLabel->setFrame(
            Rect::make(textInset, 0, std::max(0.0, size.width - 2 * textInset), size.height));
    }
}

void TableViewCell::draw(graphics::GraphicsContext& context) const {
    // Nothing is drawn when the style is none or when the cell is neither selected nor
    // highlighted.
    if (m_selectionStyle == TableViewCellSelectionStyle::none || !(isSelected() || isHighlighted()))
        return;
    context.fill(Rect{{0, 0}, bounds().size}, selectedRowColor);
}

} // namespace ui
