//===- platform/ui/layout/LayoutConstraint.cpp - Equalities between layout items -===//
#include "platform/ui/layout/LayoutConstraint.h"

#include "platform/ui/layout/LayoutEngine.h"
#include "platform/ui/views/View.h"

namespace ui {

std::shared_ptr<LayoutConstraint> LayoutAnchorBase::makeConstraint(const LayoutAnchorBase* other,
                                                                   double multiplier,
                                                                   double constant) const {
    if (!other)
        return std::make_shared<LayoutConstraint>(m_item, m_attribute, std::weak_ptr<LayoutItem>{},
                                                  LayoutAttribute::notAnAttribute, 0, constant);
    return std::make_shared<LayoutConstraint>(m_item, m_attribute, other->m_item,
                                              other->m_attribute, multiplier, constant);
}

LayoutConstraint::LayoutConstraint(std::weak_ptr<LayoutItem> firstItem,
                                   LayoutAttribute firstAttribute,
                                   std::weak_ptr<LayoutItem> secondItem,
                                   LayoutAttribute secondAttribute, double multiplier,
                                   double constant)
    : m_firstItem(std::move(firstItem)), m_firstAttribute(firstAttribute),
      m_secondItem(std::move(secondItem)), m_secondAttribute(secondAttribute),
      m_multiplier(multiplier), m_constant(constant) {
}

void LayoutConstraint::setConstant(double constant) {
    if (constant == m_constant)
        return;
    m_constant = constant;
    if (m_active)
        markLayoutNeeded();
}

void LayoutConstraint::setPriority(double priority) {
    m_priority = priority;
    if (m_active)
        markLayoutNeeded();
}

void LayoutConstraint::markLayoutNeeded() const {
    // Marking the items is enough to bring the solve about; the solve itself marks
    // the superview of every view whose frame it moves. Marking the superviews here
    // as well would lay out screens whose own frames never change (a scroll view's
    // controller re-running its layout hook each time the content is re-centred).
    LayoutEngine::invalidate();
    for (const auto& item : {firstItem(), secondItem()}) {
        if (View* view = item ? item->owningView() : nullptr)
            view->setNeedsLayout();
    }
}

namespace {

// The closest view that both views descend from (each counts as its own descendant).
View* commonAncestor(View* a, View* b) {
    if (!b)
        return a;
    for (View* candidate = a; candidate; candidate = candidate->superview().get()) {
        if (b->isDescendant(*candidate))
            return candidate;
    }
    return nullptr;
}

} // namespace

void LayoutConstraint::setActive(bool active) {
    if (active == m_active)
        return;
    if (!active) {
        if (auto owner = m_installedOn.lock())
            owner->uninstallConstraint(*this);
        m_installedOn.reset();
        m_active = false;
        markLayoutNeeded();
        return;
    }
    auto first = firstItem();
    auto second = secondItem();
    View* firstView = first ? first->owningView() : nullptr;
    View* secondView = second ? second->owningView() : nullptr;
    if (!firstView || (!secondView && m_secondAttribute != LayoutAttribute::notAnAttribute))
        return;
    View* owner = commonAncestor(firstView, secondView);
    if (!owner)
        return;
    owner->installConstraint(shared_from_this());
    m_installedOn = owner->weak_from_this();
    m_active = true;
    markLayoutNeeded();
}

void LayoutConstraint::activate(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints) {
    for (const auto& constraint : constraints)
        constraint->setActive(true);
}

void LayoutConstraint::deactivate(
    const std::vector<std::shared_ptr<LayoutConstraint>>& constraints) {
    for (const auto& constraint : constraints)
        constraint->setActive(false);
}

} // namespace ui
