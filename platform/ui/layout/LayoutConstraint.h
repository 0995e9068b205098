//===- platform/ui/layout/LayoutConstraint.h - Equalities between layout items -===//
//
// A constraint says `first.attribute = second.attribute × multiplier + constant`
// (or `first.attribute = constant` without a second item). Active constraints
// are installed on the closest common ancestor of their items and solved
// together for the whole tree by the layout engine (LayoutEngine.h) when a view
// is laid out. Constraints with a priority below `required` give way where they
// conflict with stronger ones; intrinsic content sizes weigh in at
// `intrinsicSizePriority`, and whatever is still free keeps its current value.
//
// A constraint knows its items weakly: it never keeps a view alive.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/ui/layout/LayoutAnchor.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ui {

class LayoutConstraint : public std::enable_shared_from_this<LayoutConstraint> {
public:
    static constexpr double required = 1000;
    static constexpr double defaultHigh = 750;
    static constexpr double defaultLow = 250;
    static constexpr double intrinsicSizePriority = 500;

    LayoutConstraint(std::weak_ptr<LayoutItem> firstItem, LayoutAttribute firstAttribute,
                     std::weak_ptr<LayoutItem> secondItem, LayoutAttribute secondAttribute,
                     double multiplier, double constant);

    std::shared_ptr<LayoutItem> firstItem() const { return m_firstItem.lock(); }
    LayoutAttribute firstAttribute() const { return m_firstAttribute; }
    // Null for a constraint against a constant.
    std::shared_ptr<LayoutItem> secondItem() const { return m_secondItem.lock(); }
    LayoutAttribute secondAttribute() const { return m_secondAttribute; }
    double multiplier() const { return m_multiplier; }

    double constant() const { return m_constant; }
    // Takes effect at the next layout of the tree; marks it as needing one.
    void setConstant(double constant);
    double priority() const { return m_priority; }
    void setPriority(double priority);
    const std::string& identifier() const { return m_identifier; }
    void setIdentifier(std::string identifier) { m_identifier = std::move(identifier); }

    bool isActive() const { return m_active; }
    // Activating installs the constraint on its items' closest common ancestor. Items
    // without a common ancestor (or already gone) leave it inactive.
    void setActive(bool active);
    static void activate(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints);
    static void deactivate(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints);

    // Constraints from the visual format language, in its common subset:
    // "H:|[a]|", "V:|-8-[a]-(12)-[b(==44)]-0-|", "H:[a(b)]" (equal widths), with
    // `-` alone meaning 8 points. Names refer to `views`; numbers may also be names
    // from `metrics`. A format this reader does not understand gives no constraints.
    static std::vector<std::shared_ptr<LayoutConstraint>>
    constraintsWithVisualFormat(const std::string& format,
                                const std::map<std::string, std::shared_ptr<View>>& views,
                                const std::map<std::string, double>& metrics = {});

private:
    void markLayoutNeeded() const;

    std::weak_ptr<LayoutItem> m_firstItem;
    LayoutAttribute m_firstAttribute;
    std::weak_ptr<LayoutItem> m_secondItem;
    LayoutAttribute m_secondAttribute;
    double m_multiplier;
    double m_constant;
    double m_priority = required;
    std::string m_identifier;
    bool m_active = false;
    std::weak_ptr<View> m_installedOn;
};

using LayoutConstraintPtr = std::shared_ptr<LayoutConstraint>;

} // namespace ui
