//===- platform/ui/collections/TableViewCell.h - One row of a table view --===//
//
// A table view's cell (see ReusableCell.h for content, states and reuse). It
// offers a text label on first use, inset from the row's edges, for rows that
// show only a line of text; custom rows add their own views to `contentView`.
// While highlighted or selected it draws a light grey background, unless its
// selection style is none.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/ui/collections/ReusableCell.h"

#include <memory>

namespace ui {

class Label;

enum class TableViewCellSelectionStyle { none, gray };

class TableViewCell : public ReusableCell {
public:
    static constexpr double textInset = 16;

    explicit TableViewCell(Rect frame = {});

    // Made and added to the content view on first use.
    const std::shared_ptr<Label>& textLabel();
    TableViewCellSelectionStyle selectionStyle() const { return m_selectionStyle; }
    void setSelectionStyle(TableViewCellSelectionStyle style) { m_selectionStyle = style; }

    void layoutSubviews() override;
    void draw(graphics::GraphicsContext& context) const override;

private:
    std::shared_ptr<Label> m_textLabel;
    TableViewCellSelectionStyle m_selectionStyle = TableViewCellSelectionStyle::gray;
};

} // namespace ui
