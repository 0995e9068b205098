//===- platform/ui/collections/ReusableCell.h - A cell that lists hand out again -===//
//
// The common part of collection-view and table-view cells. A cell shows one
// item; its subviews go into `contentView`, which fills it. Lists reuse
// cells: a cell that scrolls away waits in its reuse identifier's queue and
// is handed out again by the list's `dequeueReusableCell`, after
// `prepareForReuse`. Selected and highlighted states are set by the list;
// subclasses override the setters to show them (calling the base). Cells
// loaded from a nib are their own outlet owners.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/ui/app/Nib.h"
#include "platform/ui/views/View.h"

#include <string>

namespace ui {

class ReusableCell : public View, public OutletOwner {
public:
    explicit ReusableCell(Rect frame = {});

    // Made and added on first use; it follows the cell's bounds.
    const std::shared_ptr<View>& contentView();
    const std::string& reuseIdentifier() const { return m_reuseIdentifier; }

    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected) { m_selected = selected; }
    bool isHighlighted() const { return m_highlighted; }
    virtual void setHighlighted(bool highlighted) { m_highlighted = highlighted; }
    // Runs before the cell is handed out again.
    virtual void prepareForReuse() {}

    void layoutSubviews() override;

private:
    friend class CellScrollView;

    std::shared_ptr<View> m_contentView;
    std::string m_reuseIdentifier;
    bool m_selected = false;
    bool m_highlighted = false;
};

} // namespace ui
