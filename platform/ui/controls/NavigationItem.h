//===- platform/ui/controls/NavigationItem.h - What a navigation bar shows for a screen =//
//
// Every view controller has one navigation item: the title (or a title view
// in its place) and the bar button items a navigation bar shows while that
// controller is on top. The left side holds the left items (or, without them,
// a back button to the controller below); the right side holds the right
// items, the first of them at the right edge and the next ones inwards.
// `rightBarButtonItem` is the first right item.
//
// Observers (the bar showing the item) hear of every change.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/ui/controls/BarButtonItem.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class View;

class NavigationItem {
public:
    NavigationItem() = default;
    explicit NavigationItem(std::string title) : m_title(std::move(title)) {}

    const std::string& title() const { return m_title; }
    void setTitle(std::string title);
    // Shown in place of the title when set.
    const std::shared_ptr<View>& titleView() const { return m_titleView; }
    void setTitleView(std::shared_ptr<View> view);

    // The first left item, or null.
    BarButtonItemPtr leftBarButtonItem() const;
    // Replaces the left items with `item` alone (null clears them).
    void setLeftBarButtonItem(BarButtonItemPtr item);
    const std::vector<BarButtonItemPtr>& leftBarButtonItems() const { return m_leftItems; }
    void setLeftBarButtonItems(std::vector<BarButtonItemPtr> items);

    // The first right item (the one at the right edge), or null.
    BarButtonItemPtr rightBarButtonItem() const;
    // Replaces the right items with `item` alone (null clears them).
    void setRightBarButtonItem(BarButtonItemPtr item);
    // From the right edge inwards.
    const std::vector<BarButtonItemPtr>& rightBarButtonItems() const { return m_rightItems; }
    void setRightBarButtonItems(std::vector<BarButtonItemPtr> items);

    // Without left items the bar offers a back button when a controller lies below;
    // this hides it.
    bool hidesBackButton() const { return m_hidesBackButton; }
    void setHidesBackButton(bool hides);
    // The title of the back button that leads back to this item's controller; absent
    // means the item's title.
    const std::optional<std::string>& backButtonTitle() const { return m_backButtonTitle; }
    void setBackButtonTitle(std::optional<std::string> title);

    // Calls `changed` after every change while `observer` exists.
    void observe(std::weak_ptr<const void> observer, std::function<void()> changed);

private:
    void notify();

    std::string m_title;
    std::shared_ptr<View> m_titleView;
    std::vector<BarButtonItemPtr> m_leftItems;
    std::vector<BarButtonItemPtr> m_rightItems;
    bool m_hidesBackButton = false;
    std::optional<std::string> m_backButtonTitle;
    struct Observer {
        std::weak_ptr<const void> owner;
        std::function<void()> changed;
    };
    std::vector<Observer> m_observers;
};

} // namespace ui
