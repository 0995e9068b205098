//===- platform/ui/BarButtonItem.cpp - A button on a navigation bar --------===//
#include "platform/ui/BarButtonItem.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace ui {

// A title item has no image, so its built button shows the title.
BarButtonItem::BarButtonItem(std::string title, Style style, Action action)
    : m_title(std::move(title)), m_style(style), m_action(std::move(action)) {
}

BarButtonItem::BarButtonItem(graphics::ImagePtr image, Style style, Action action)
    : m_image(std::move(image)), m_style(style), m_action(std::move(action)) {
}

// A custom-view item keeps the default style and no action. updateView() forwards only the enabled
// state and the tint to it.
BarButtonItem::BarButtonItem(std::shared_ptr<View> customView)
    : m_customView(std::move(customView)) {
}

// Each setter updates at once so that a view already built follows the change. Before view()
// builds one there is nothing to update, and the values are applied when the button is made.
void BarButtonItem::setTitle(std::string title) {
    m_title = std::move(title);
    updateView();
}

void BarButtonItem::setImage(graphics::ImagePtr image) {
    m_image = std::move(image);
    updateView();
}

void BarButtonItem::setEnabled(bool enabled) {
    m_enabled = enabled;
    updateView();
}

void BarButtonItem::setTintColor(std::optional<graphics::Color> color) {
    m_tint = color;
    updateView();
}

void BarButtonItem::setTitleColor(std::optional<graphics::Color> color) {
    m_titleColor = color;
    updateView();
}

// Once a target is set, the action runs only while the target lives. m_hasTarget tells a never-set
// target apart from an expired one, since both weak pointers report expired.
void BarButtonItem::setTarget(std::weak_ptr<const void> target, Action action) {
    m_target = std::move(target);
    m_hasTarget = true;
    m_action = std::move(action);
}

void BarButtonItem::performAction() {
    if (!m_enabled || !m_action || (m_hasTarget && m_target.expired()))
        return;
    // Holding a shared pointer keeps the item alive even if the action drops every other owner, so
    // the item must be owned by a shared_ptr.
    const auto keepAlive = shared_from_this();
    m_action(*this);
}

std::shared_ptr<View> BarButtonItem::view() {
    if (m_customView) {
        updateView();
        return m_customView;
    }
    // The button is built once, on the first request. Its touch handler holds the item weakly, so
    // the button the item owns does not keep the item alive.
    if (!m_builtView) {
        auto button = std::make_shared<Button>(ButtonType::system);
        const std::weak_ptr<BarButtonItem> weak = weak_from_this();
        button->addAction(touchUpInside, [weak](Control&, const Event*) {
            if (auto item = weak.lock())
                item->performAction();
        });
        m_builtView = button;
        updateView();
    }
    return m_builtView;
}

void BarButtonItem::updateView() {
    if (m_customView) {
        if (auto* control = dynamic_cast<Control*>(m_customView.get()))
            control->setEnabled(m_enabled);
        if (m_tint)
            m_customView->setTintColor(m_tint);
        return;
    }
    auto* button = dynamic_cast<Button*>(m_builtView.get());
    if (!button)
        return;
    // An image wins over a title: the button's title is cleared whenever an image is set.
    button->setTitle(m_image ? std::nullopt : std::optional<std::string>(m_title));
    button->setImage(m_image);
    button->setTintColor(m_tint);
    button->setTitleColor(m_titleColor);
    if (!m_image) {
        // The done style is shown by a semibold 17-point system font; other styles use regular
        // weight.
        button->titleLabel()->setFont(
            graphics::Font::system(17, m_style == Style::done ? graphics::FontWeight::semibold
                                                              : graphics::FontWeight::regular));
    }
    button->setEnabled(m_enabled);
    // Sizing comes last so it reflects the final title, image and font.
    button->sizeToFit();
}

} // namespace ui
