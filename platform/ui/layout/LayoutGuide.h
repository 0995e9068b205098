//===- platform/ui/layout/LayoutGuide.h - Rectangles to lay out against ---===//
//
// A layout guide is a rectangle that belongs to a view and can be constrained
// like one, without being drawn or touched:
//  - the safe-area guide of any view: its bounds minus the safe-area insets;
//  - a scroll view's content guide: the scrollable content, whose size is the
//    scroll view's content size (constraints may set it);
//  - a scroll view's frame guide: the scroll view's own visible rectangle.
// Guides are made by their views; ask the view for them.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/ui/layout/LayoutAnchor.h"

#include <memory>

namespace ui {

class View;

class LayoutGuide : public LayoutItem, public std::enable_shared_from_this<LayoutGuide> {
public:
    enum class Kind { safeArea, content, frame };

    LayoutGuide(View& owner, Kind kind) : m_owner(&owner), m_kind(kind) {}
    Kind kind() const { return m_kind; }
    View* owningView() override { return m_owner; }

    LayoutXAxisAnchor leadingAnchor() { return x(LayoutAttribute::leading); }
    LayoutXAxisAnchor trailingAnchor() { return x(LayoutAttribute::trailing); }
    LayoutXAxisAnchor leftAnchor() { return x(LayoutAttribute::left); }
    LayoutXAxisAnchor rightAnchor() { return x(LayoutAttribute::right); }
    LayoutXAxisAnchor centerXAnchor() { return x(LayoutAttribute::centerX); }
    LayoutYAxisAnchor topAnchor() { return y(LayoutAttribute::top); }
    LayoutYAxisAnchor bottomAnchor() { return y(LayoutAttribute::bottom); }
    LayoutYAxisAnchor centerYAnchor() { return y(LayoutAttribute::centerY); }
    LayoutDimension widthAnchor() { return {weak_from_this(), LayoutAttribute::width}; }
    LayoutDimension heightAnchor() { return {weak_from_this(), LayoutAttribute::height}; }

private:
    LayoutXAxisAnchor x(LayoutAttribute attribute) { return {weak_from_this(), attribute}; }
    LayoutYAxisAnchor y(LayoutAttribute attribute) { return {weak_from_this(), attribute}; }

    // The guide lives inside its view (the view holds the only strong reference),
    // so the back pointer never outlives its target.
    View* m_owner;
    Kind m_kind;
};

} // namespace ui
