//===- platform/ui/controls/NavigationItem.cpp - What a navigation bar shows -===//
#include "platform/ui/controls/NavigationItem.h"

namespace ui {

// Each setter stores its value and then notifies every live observer, so a bar showing this item
// lays out again.
void NavigationItem::setTitle(std::string title) {
    m_title = std::move(title);
    notify();
}

void NavigationItem::setTitleView(std::shared_ptr<View> view) {
    m_titleView = std::move(view);
    notify();
}

BarButtonItemPtr NavigationItem::leftBarButtonItem() const {
    return m_leftItems.empty() ? nullptr : m_leftItems.front();
}

// A null item clears the left side, which lets the bar show its back button again.
void NavigationItem::setLeftBarButtonItem(BarButtonItemPtr item) {
    setLeftBarButtonItems(item ? std::vector<BarButtonItemPtr>{std::move(item)}
                               : std::vector<BarButtonItemPtr>{});
}

void NavigationItem::setLeftBarButtonItems(std::vector<BarButtonItemPtr> items) {
    m_leftItems = std::move(items);
    notify();
}

BarButtonItemPtr NavigationItem::rightBarButtonItem() const {
    return m_rightItems.empty() ? nullptr : m_rightItems.front();
}

void NavigationItem::setRightBarButtonItem(BarButtonItemPtr item) {
    setRightBarButtonItems(item ? std::vector<BarButtonItemPtr>{std::move(item)}
                                : std::vector<BarButtonItemPtr>{});
}

void NavigationItem::setRightBarButtonItems(std::vector<BarButtonItemPtr> items) {
    m_rightItems = std::move(items);
    notify();
}

void NavigationItem::setHidesBackButton(bool hides) {
    m_hidesBackButton = hides;
    notify();
}

void NavigationItem::setBackButtonTitle(std::optional<std::string> title) {
    m_backButtonTitle = std::move(title);
    notify();
}

// Registrations are not deduplicated: observing twice means two calls per change.
void NavigationItem::observe(std::weak_ptr<const void> observer, std::function<void()> changed) {
    m_observers.push_back({std::move(observer), std::move(changed)});
}

// Observers whose owner has gone are dropped first. Iteration runs over a copy, so a callback that
// registers observers or triggers another notification cannot invalidate the loop.
void NavigationItem::notify() {
    std::erase_if(m_observers, [](const Observer& o) { return o.owner.expired(); });
    const auto observers = m_observers;
    for (const auto& observer : observers) {
        // Expiry is checked again because an earlier callback in this round may have released an
        // owner.
        if (!observer.owner.expired())
            observer.changed();
    }
}

} // namespace ui
