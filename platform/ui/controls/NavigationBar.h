//===- platform/ui/controls/NavigationBar.h - The bar above a navigation stack -===//
//
// A navigation bar shows its top navigation item: the left items from the left
// edge inward, the right items from the right edge inward (the first right
// item outermost), and the title view, or else the title, centred. When the
// top item has no left items and an item lies below it, a back button titled
// with that item's back-button title, else its title, else "Back", sends the
// bar's back action. The bar watches its items and lays out again when they change.
//
// It draws its background image stretched when it has one (an empty image draws
// nothing, so only the view's background colour shows), else its bar tint
// (white, slightly see-through when translucent), then its shadow image along
// the bottom edge, or a hairline when it has none (an empty image hides it).
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/graphics/Font.h"
#include "platform/graphics/Image.h"
#include "platform/ui/controls/NavigationItem.h"
#include "platform/ui/views/View.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class Label;

class NavigationBar : public View {
public:
    static constexpr double barHeight = 44;
    static constexpr double edgeMargin = 8;

    explicit NavigationBar(Rect frame = {});

    const std::vector<std::shared_ptr<NavigationItem>>& items() const { return m_items; }
    void setItems(std::vector<std::shared_ptr<NavigationItem>> items);
    void pushItem(std::shared_ptr<NavigationItem> item);
    std::shared_ptr<NavigationItem> popItem();
    std::shared_ptr<NavigationItem> topItem() const;
    std::shared_ptr<NavigationItem> backItem() const;
    // Runs when the back button is tapped.
    void setBackAction(std::function<void()> action) { m_backAction = std::move(action); }

    bool isTranslucent() const { return m_translucent; }
    void setTranslucent(bool translucent) { m_translucent = translucent; }
    std::optional<Color> barTintColor() const { return m_barTint; }
    void setBarTintColor(std::optional<Color> color) { m_barTint = color; }
    const graphics::ImagePtr& backgroundImage() const { return m_backgroundImage; }
    void setBackgroundImage(graphics::ImagePtr image) { m_backgroundImage = std::move(image); }
    const graphics::ImagePtr& shadowImage() const { return m_shadowImage; }
    void setShadowImage(graphics::ImagePtr image) { m_shadowImage = std::move(image); }
    std::optional<Color> titleColor() const { return m_titleColor; }
    void setTitleColor(std::optional<Color> color);
    std::optional<graphics::Font> titleFont() const { return m_titleFont; }
    void setTitleFont(std::optional<graphics::Font> font);

    Size intrinsicContentSize() const override;
    void layoutSubviews() override;
    void draw(graphics::GraphicsContext& context) const override;

private:
    void itemsChanged();
    std::shared_ptr<View> backButton();

    std::vector<std::shared_ptr<NavigationItem>> m_items;
    std::function<void()> m_backAction;
    bool m_translucent = true;
    std::optional<Color> m_barTint;
    graphics::ImagePtr m_backgroundImage;
    graphics::ImagePtr m_shadowImage;
    std::optional<Color> m_titleColor;
    std::optional<graphics::Font> m_titleFont;
    std::shared_ptr<Label> m_titleLabel;
    std::shared_ptr<View> m_backButton;
    // The views placed by the last layout, removed when the next one no longer shows them.
    std::vector<std::shared_ptr<View>> m_shown;
    // The items already watched, compared by address only.
    std::vector<const NavigationItem*> m_observed;
};

} // namespace ui
