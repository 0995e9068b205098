//===- platform/ui/controls/NavigationBar.cpp - The bar above a navigation stack -===//
#include "platform/ui/controls/NavigationBar.h"

#include "platform/foundation/SelfPointers.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/ui/controls/BarButtonItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/views/Label.h"

#include <algorithm>

namespace ui {

namespace {

// Gap in points left between neighbouring items, and between the innermost item on each side and
// whatever comes next.
constexpr double itemSpacing = 8;
// Thickness in points of the bottom rule drawn when there is no shadow image.
constexpr double hairline = 1.0 / 3;

} // namespace

// --- NavigationBar ---

NavigationBar::NavigationBar(Rect frame) : View(frame) {
}

// Each item is subscribed only once; m_observed is keyed by raw address. The callback holds only a
// weak reference, so an item never keeps the bar alive. A change to any watched item then just
// marks the bar for layout.
void NavigationBar::itemsChanged() {
    const auto weak = foundation::weakSelf(this);
    for (const auto& item : m_items) {
        if (std::find(m_observed.begin(), m_observed.end(), item.get()) != m_observed.end())
            continue;
        m_observed.push_back(item.get());
        item->observe(weak, [weak] {
            if (auto bar = weak.lock())
                bar->setNeedsLayout();
        });
    }
    // Relayout runs even when every item was already watched, because the stack's order or size
    // has changed.
    setNeedsLayout();
}

void NavigationBar::setItems(std::vector<std::shared_ptr<NavigationItem>> items) {
    m_items = std::move(items);
    itemsChanged();
}

void NavigationBar::pushItem(std::shared_ptr<NavigationItem> item) {
    m_items.push_back(std::move(item));
    itemsChanged();
}

// An empty stack yields null and changes nothing.
std::shared_ptr<NavigationItem> NavigationBar::popItem() {
    if (m_items.empty())
        return nullptr;
    auto top = m_items.back();
    m_items.pop_back();
    itemsChanged();
    return top;
}

std::shared_ptr<NavigationItem> NavigationBar::topItem() const {
    return m_items.empty() ? nullptr : m_items.back();
}

std::shared_ptr<NavigationItem> NavigationBar::backItem() const {
    // The back item is the one just under the top. With fewer than two items there is nothing to
    // go back to.
    return m_items.size() < 2 ? nullptr : m_items[m_items.size() - 2];
}

// Title styling is applied to the label in layoutSubviews, so a new colour or font only shows
// after the next layout.
void NavigationBar::setTitleColor(std::optional<Color> color) {
    m_titleColor = color;
    setNeedsLayout();
}

void NavigationBar::setTitleFont(std::optional<graphics::Font> font) {
    m_titleFont = std::move(font);
    setNeedsLayout();
}

Size NavigationBar::intrinsicContentSize() const {
    return {noIntrinsicMetric, barHeight};
}

// The button is created once and reused, but its title is refreshed on every call. The action goes
// through a weak reference to the bar and reads m_backAction when tapped, so a back action set
// later still takes effect.
std::shared_ptr<View> NavigationBar::backButton() {
    if (!m_backButton) {
        auto button = std::make_shared<Button>(ButtonType::system);
        const auto weak = foundation::weakSelf(this);
        button->addAction(touchUpInside, [weak](Control&, const Event*) {
            auto bar = weak.lock();
            if (bar && bar->m_backAction)
                bar->m_backAction();
        });
        m_backButton = button;
    }
    auto back = backItem();
    auto* button = static_cast<Button*>(m_backButton.get());
    // Title precedence is: the item's back-button title, then its title, then "Back" when both are
    // empty.
    std::string title = back ? back->backButtonTitle().value_or(back->title()) : std::string();
    button->setTitle("‹ " + (title.empty() ? std::string("Back") : title));
    button->sizeToFit();
    return m_backButton;
}

// Views from the last pass that are not placed again are taken off the bar at the end. The title
// gets the space left over once the left and right items are placed.
void NavigationBar::layoutSubviews() {
    View::layoutSubviews();
    std::vector<std::shared_ptr<View>> shown;
    auto top = topItem();
    const double height = bounds().height();
    // The view is centred vertically at its current size. It is added only if the bar does not
    // already hold it, and recorded as shown this pass.
    auto place = [&](const std::shared_ptr<View>& view, double x) {
        const Size size = view->bounds().size;
        view->setFrame(Rect::make(x, (height - size.height) / 2, size.width, size.height));
        if (view->superview().get() != this)
            addSubview(view);
        shown.push_back(view);
    };
    double left = edgeMargin;
    double right = bounds().width() - edgeMargin;
    if (top) {
        if (top->leftBarButtonItems().empty() && backItem() && !top->hidesBackButton()) {
            auto back = backButton();
            place(back, left);
            left += back->bounds().width() + itemSpacing;
        }
        for (const auto& item : top->leftBarButtonItems()) {
            auto view = item->view();
            place(view, left);
            left += view->bounds().width() + itemSpacing;
        }
        // Right items fill from the right edge inward. Each one's width is subtracted before
        // placing it, so the first item ends exactly at the right margin.
        for (const auto& item : top->rightBarButtonItems()) {
            auto view = item->view();
            right -= view->bounds().width();
            place(view, right);
            right -= itemSpacing;
        }
        std::shared_ptr<View> title = top->titleView();
        if (!title && !top->title().empty()) {
            if (!m_titleLabel)
                m_titleLabel = std::make_shared<Label>();
            m_titleLabel->setText(top->title());
            m_titleLabel->setFont(
                m_titleFont.value_or(graphics::Font::system(17, graphics::FontWeight::semibold)));
            m_titleLabel->setTextColor(m_titleColor.value_or(Color::black()));
            // Measured unbounded: the label keeps the width of the last title it showed.
            const Size natural = m_titleLabel->sizeThatFits({0, 0});
            m_titleLabel->setBounds(Rect{m_titleLabel->bounds().origin, natural});
            title = m_titleLabel;
        }
        // Worked example on a 375-point bar, with left at 76 and right at 250: a 200-point title
        // shrinks to 174. Its centred x of 100.5 is then clamped into [76, 76] and becomes 76.
        if (title) {
            // Centred on the bar when there is room, else in the space between the items.
            const double width = std::min(title->bounds().width(), std::max(0.0, right - left));
            double x = (bounds().width() - width) / 2;
            x = std::clamp(x, left, std::max(left, right - width));
            title->setBounds(Rect{title->bounds().origin, {width, title->bounds().height()}});
            place(title, x);
        }
    }
    // Views are removed only while this bar is still their superview, so a view that has since
    // moved elsewhere is left alone.
    for (const auto& old : m_shown) {
        if (std::find(shown.begin(), shown.end(), old) == shown.end() &&
            old->superview().get() == this)
            old->removeFromSuperview();
    }
    m_shown = std::move(shown);
}

// A present background image replaces the tint entirely. A present shadow image, even an empty
// one, replaces the hairline.
void NavigationBar::draw(graphics::GraphicsContext& context) const {
    const Rect area{{0, 0}, bounds().size};
    if (m_backgroundImage) {
        // An empty image leaves the bar see-through: only its background colour shows.
        if (m_backgroundImage->bitmap())
            context.drawImage(*m_backgroundImage, area);
    } else {
        const Color tint = m_barTint.value_or(Color::white());
        // The 0.94 alpha applies only to the default white, never to an explicit tint.
        context.fill(area, m_translucent && !m_barTint ? tint.withAlpha(0.94) : tint);
    }
    // The shadow image is drawn just below the bar's bounds, at its own height.
    if (m_shadowImage) {
        if (m_shadowImage->bitmap() && !m_shadowImage->size().isEmpty())
            context.drawImage(*m_shadowImage, Rect::make(0, area.maxY(), area.width(),
                                                         m_shadowImage->size().height));
        return;
    }
    // The hairline sits inside the bottom edge, as translucent black.
    context.fill(Rect::make(0, area.maxY() - hairline, area.width(), hairline),
                 Color::grey(0, 0.3));
}

} // namespace ui
