//===- platform/ui/controls/BarButtonItem.h - A button on a navigation bar -===//
//
// A bar button item is a title, an image or a custom view that a navigation
// bar shows for a navigation item. The item builds its view on first use (a
// system button in the item's tint, or the custom view) and keeps it, so the
// enabled state and tint set on the item reach the view at once.
//
// Title text attributes (font and colour) are kept per control state. The
// built button shows each state's colour, the tint where a state has none,
// and the disabled state's font while disabled, else the normal state's
// font, else the system font (semibold for the done style).
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Image.h"
#include "platform/ui/controls/Control.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace ui {

class View;

struct TitleTextAttributes {
    std::optional<graphics::Font> font;
    std::optional<graphics::Color> color;
    friend bool operator==(const TitleTextAttributes&, const TitleTextAttributes&) = default;
};

class BarButtonItem : public std::enable_shared_from_this<BarButtonItem> {
public:
    enum class Style { plain, done };
    using Action = std::function<void(BarButtonItem&)>;

    BarButtonItem(std::string title, Style style, Action action = {});
    BarButtonItem(graphics::ImagePtr image, Style style, Action action = {});
    explicit BarButtonItem(std::shared_ptr<View> customView);

    const std::string& title() const { return m_title; }
    void setTitle(std::string title);
    const graphics::ImagePtr& image() const { return m_image; }
    void setImage(graphics::ImagePtr image);
    Style style() const { return m_style; }
    const std::shared_ptr<View>& customView() const { return m_customView; }

    bool isEnabled() const { return m_enabled; }
    // Also enables or disables the view showing the item.
    void setEnabled(bool enabled);
    std::optional<graphics::Color> tintColor() const { return m_tint; }
    void setTintColor(std::optional<graphics::Color> color);
    // The attributes set for exactly that state (ControlState flags), empty when none.
    TitleTextAttributes titleTextAttributes(unsigned state = normal) const;
    void setTitleTextAttributes(TitleTextAttributes attributes, unsigned state = normal);
    // Given to the built view, so the driver and the shell find the item by it.
    const std::string& accessibilityIdentifier() const { return m_accessibilityIdentifier; }
    void setAccessibilityIdentifier(std::string identifier);

    void setAction(Action action) { m_action = std::move(action); }
    // An action that is skipped once `target` is gone.
    void setTarget(std::weak_ptr<const void> target, Action action);
    // What a tap on the item does: runs the action when enabled.
    void performAction();

    // The view that shows the item on a bar, made on first use.
    std::shared_ptr<View> view();

private:
    void updateView();

    std::string m_title;
    graphics::ImagePtr m_image;
    Style m_style = Style::plain;
    std::shared_ptr<View> m_customView;
    std::shared_ptr<View> m_builtView;
    bool m_enabled = true;
    std::optional<graphics::Color> m_tint;
    std::map<unsigned, TitleTextAttributes> m_titleAttributes;
    std::string m_accessibilityIdentifier;
    Action m_action;
    std::weak_ptr<const void> m_target;
    bool m_hasTarget = false;
};

using BarButtonItemPtr = std::shared_ptr<BarButtonItem>;

} // namespace ui
