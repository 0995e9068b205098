//===- platform/ui/layout/LayoutAnchor.h - Edges, centres and sizes to constrain -===//
//
// A layout item is something with a rectangle the constraint engine can place:
// a view or a layout guide. Anchors name one attribute of an item and make
// constraints against another anchor of the same kind, so that a horizontal
// edge can only be tied to a horizontal edge, and a size to a size:
//
//   image->topAnchor().constraintEqualTo(container->safeAreaLayoutGuide()->topAnchor(), 8)
//   image->heightAnchor().constraintEqualTo(image->widthAnchor(), 0.75)
//
// The constraints are made inactive; activate them (LayoutConstraint.h).
// Leading and trailing are left and right: the toolkit lays out left to right.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <memory>

namespace ui {

class LayoutConstraint;
class View;

enum class LayoutAttribute {
    notAnAttribute,
    left,
    right,
    top,
    bottom,
    leading,
    trailing,
    width,
    height,
    centerX,
    centerY,
};

// A view or a layout guide.
class LayoutItem {
public:
    virtual ~LayoutItem() = default;
    // The view itself, or the view a guide belongs to (null when that view is gone).
    virtual View* owningView() = 0;
};

class LayoutAnchorBase {
public:
    LayoutAnchorBase(std::weak_ptr<LayoutItem> item, LayoutAttribute attribute)
        : m_item(std::move(item)), m_attribute(attribute) {}
    const std::weak_ptr<LayoutItem>& item() const { return m_item; }
    LayoutAttribute attribute() const { return m_attribute; }

protected:
    std::shared_ptr<LayoutConstraint> makeConstraint(const LayoutAnchorBase* other,
                                                     double multiplier, double constant) const;

private:
    std::weak_ptr<LayoutItem> m_item;
    LayoutAttribute m_attribute;
};

class LayoutXAxisAnchor : public LayoutAnchorBase {
public:
    using LayoutAnchorBase::LayoutAnchorBase;
    // this = other + constant
    std::shared_ptr<LayoutConstraint> constraintEqualTo(const LayoutXAxisAnchor& other,
                                                        double constant = 0) const {
        return makeConstraint(&other, 1, constant);
    }
};

class LayoutYAxisAnchor : public LayoutAnchorBase {
public:
    using LayoutAnchorBase::LayoutAnchorBase;
    // this = other + constant
    std::shared_ptr<LayoutConstraint> constraintEqualTo(const LayoutYAxisAnchor& other,
                                                        double constant = 0) const {
        return makeConstraint(&other, 1, constant);
    }
};

class LayoutDimension : public LayoutAnchorBase {
public:
    using LayoutAnchorBase::LayoutAnchorBase;
    // this = other × multiplier + constant
    std::shared_ptr<LayoutConstraint> constraintEqualTo(const LayoutDimension& other,
                                                        double multiplier = 1,
                                                        double constant = 0) const {
        return makeConstraint(&other, multiplier, constant);
    }
    // this = constant
    std::shared_ptr<LayoutConstraint> constraintEqualToConstant(double constant) const {
        return makeConstraint(nullptr, 0, constant);
    }
};

} // namespace ui
