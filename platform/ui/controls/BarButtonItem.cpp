//===- platform/ui/controls/BarButtonItem.cpp - A button on a navigation bar -===//
#include "platform/ui/controls/BarButtonItem.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/views/Label.h"

namespace ui {

// A title item starts with no image, so updateView shows the title and picks its font from the
// title text attributes.
BarButtonItem::BarButtonItem(std::string title, Style style, Action action)
    : m_title(std::move(title)), m_style(style), m_action(std::move(action)) {
}

BarButtonItem::BarButtonItem(graphics::ImagePtr image, Style style, Action action)
    : m_image(std::move(image)), m_style(style), m_action(std::move(action)) {
}

// A custom-view item keeps the default plain style and no action; view() hands this view back
// unchanged, and updateView only passes it the enabled state and tint.
BarButtonItem::BarButtonItem(std::shared_ptr<View> customView)
    : m_customView(std::move(customView)) {
}

// Each setter stores its value and then calls updateView. That call does nothing for a title or
// image item until view() has built the button, which then applies every stored value at once.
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

TitleTextAttributes BarButtonItem::titleTextAttributes(unsigned state) const {
    auto found = m_titleAttributes.find(state);
    return found == m_titleAttributes.end() ? TitleTextAttributes{} : found->second;
}

// Empty attributes erase the state's entry instead of being stored, so the map holds only states
// with a font or colour. Reading back gives the same empty value either way.
void BarButtonItem::setTitleTextAttributes(TitleTextAttributes attributes, unsigned state) {
    if (attributes == TitleTextAttributes{})
        m_titleAttributes.erase(state);
    else
        m_titleAttributes[state] = std::move(attributes);
    updateView();
}

void BarButtonItem::setAccessibilityIdentifier(std::string identifier) {
    m_accessibilityIdentifier = std::move(identifier);
    updateView();
}

void BarButtonItem::setTarget(std::weak_ptr<const void> target, Action action) {
    m_target = std::move(target);
    // This flag tells "no target given" apart from "target gone", because a default weak_ptr also
    // reports expired; without it, a plain action would look like one whose target had died.
    m_hasTarget = true;
    m_action = std::move(action);
}

void BarButtonItem::performAction() {
    if (!m_enabled || !m_action || (m_hasTarget && m_target.expired()))
        return;
    // Holding the item keeps it alive while the action runs, even if the action drops its last
    // outside owner. shared_from_this needs the item to be owned by a shared_ptr.
    const auto keepAlive = shared_from_this();
    m_action(*this);
}

std::shared_ptr<View> BarButtonItem::view() {
    if (m_customView) {
        updateView();
        return m_customView;
    }
    if (!m_builtView) {
        auto button = std::make_shared<Button>(ButtonType::system);
        // The button holds this action and the item holds the button, so capturing a strong
        // pointer here would keep both alive in a cycle.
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
    // An image item clears the button's title so only the image shows; m_title itself is kept.
    button->setTitle(m_image ? std::nullopt : std::optional<std::string>(m_title));
    button->setImage(m_image);
    button->setTintColor(m_tint);
    // A state with no colour passes nullopt, which erases the button's entry, so that state falls
    // back to the button's normal colour and then its own default.
    for (const unsigned state :
         {unsigned{normal}, unsigned{highlighted}, unsigned{disabled}, unsigned{selected}})
        button->setTitleColor(titleTextAttributes(state).color, state);
    if (!m_image) {
        // While enabled, the disabled font is skipped. For an enabled done item with no
        // attributes, both optionals are empty and the font becomes the 17-point semibold system
        // font.
        auto font = m_enabled ? std::nullopt : titleTextAttributes(disabled).font;
        button->titleLabel()->setFont(font.value_or(titleTextAttributes(normal).font.value_or(
            graphics::Font::system(17, m_style == Style::done ? graphics::FontWeight::semibold
                                                              : graphics::FontWeight::regular))));
    }
    button->setAccessibilityIdentifier(m_accessibilityIdentifier);
    button->setEnabled(m_enabled);
    button->sizeToFit();
}

} // namespace ui
