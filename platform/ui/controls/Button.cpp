//===- platform/ui/controls/Button.cpp - A tappable title and image -------===//
#include "platform/ui/controls/Button.h"

#include "platform/graphics/GraphicsContext.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

#include <algorithm>

namespace ui {

namespace {

constexpr double highlightedAlpha = 0.2;
const Color disabledGrey{0.6, 0.6, 0.6, 1};

} // namespace

Button::Button(ButtonType type, Rect frame) : Control(frame), m_type(type) {
}

// Looks up the exact state first, then each flag the state contains, in the order disabled,
// highlighted, selected, and then normal. For example, highlighted|selected (5) with no entry for
// 5 takes the highlighted entry before the selected one.
template <class T>
std::optional<T> Button::lookUp(const std::map<unsigned, T>& values, unsigned state) {
    if (auto it = values.find(state); it != values.end())
        return it->second;
    // A combined state falls back to its single flags before normal.
    for (unsigned flag : {disabled, highlighted, selected}) {
        if (state & flag) {
            if (auto it = values.find(flag); it != values.end())
                return it->second;
        }
    }
    if (auto it = values.find(normal); it != values.end())
        return it->second;
    return std::nullopt;
}

void Button::setTitle(std::optional<std::string> title, unsigned state) {
    if (title)
        m_titles[state] = std::move(*title);
    else
        m_titles.erase(state);
    updateContent();
}

std::optional<std::string> Button::title(unsigned state) const {
    return lookUp(m_titles, state);
}

void Button::setTitleColor(std::optional<Color> color, unsigned state) {
    if (color)
        m_titleColors[state] = *color;
    else
        m_titleColors.erase(state);
    updateContent();
}

// An explicit colour, including one for normal found through lookUp, wins over the defaults.
// Without one, a custom button uses white, a disabled system button uses grey, and any other
// system state uses the tint.
Color Button::titleColor(unsigned state) const {
    if (auto color = lookUp(m_titleColors, state))
        return *color;
    if (m_type == ButtonType::custom)
        return Color::white();
    if (state & disabled)
        return disabledGrey;
    return tintColor();
}

void Button::setImage(graphics::ImagePtr image, unsigned state) {
    if (image)
        m_images[state] = std::move(image);
    else
        m_images.erase(state);
    updateContent();
}

graphics::ImagePtr Button::image(unsigned state) const {
    return lookUp(m_images, state).value_or(nullptr);
}

// Unlike the other setters this one does not call updateContent; draw reads the background for the
// current state each time it runs.
void Button::setBackgroundImage(graphics::ImagePtr image, unsigned state) {
    if (image)
        m_backgroundImages[state] = std::move(image);
    else
        m_backgroundImages.erase(state);
}

graphics::ImagePtr Button::backgroundImage(unsigned state) const {
    return lookUp(m_backgroundImages, state).value_or(nullptr);
}

void Button::setContentEdgeInsets(EdgeInsets insets) {
    m_contentInsets = insets;
    invalidateIntrinsicContentSize();
}

const std::shared_ptr<Label>& Button::titleLabel() {
    // m_titleLabel is assigned before updateContent runs. updateContent calls titleLabel() only
    // while the pointer is still null, so the call does not recurse.
    if (!m_titleLabel) {
        m_titleLabel = std::make_shared<Label>();
        m_titleLabel->setFont(graphics::Font::system(15, m_type == ButtonType::system
                                                             ? graphics::FontWeight::medium
                                                             : graphics::FontWeight::regular));
        m_titleLabel->setTextAlignment(graphics::TextAlignment::center);
        addSubview(m_titleLabel);
        updateContent();
    }
    return m_titleLabel;
}

const std::shared_ptr<ImageView>& Button::imageView() {
    if (!m_imageView) {
        m_imageView = std::make_shared<ImageView>();
        m_imageView->setContentMode(ContentMode::scaleAspectFit);
        if (m_type == ButtonType::system)
            m_imageView->setRenderingMode(ImageRenderingMode::alwaysTemplate);
        addSubview(m_imageView);
        updateContent();
    }
    return m_imageView;
}

void Button::stateDidChange() {
    updateContent();
}

void Button::updateContent() {
    const unsigned s = state();
    const auto text = title(s);
    const auto picture = image(s);
    // Subviews are made only once some state has content. After that they stay, so a later missing
    // title shows as empty text.
    if (text && !m_titleLabel)
        titleLabel();
    if (picture && !m_imageView)
        imageView();
    if (m_titleLabel) {
        m_titleLabel->setText(text.value_or(""));
        Color color = titleColor(s);
        // A highlighted system button scales the colour's own alpha by 0.2, so a half-transparent
        // colour ends at 0.1.
        if (m_type == ButtonType::system && (s & highlighted))
            color = color.withAlpha(color.alpha * highlightedAlpha);
        m_titleLabel->setTextColor(color);
    }
    if (m_imageView) {
        m_imageView->setImage(picture);
        m_imageView->setAlpha(m_type == ButtonType::system && (s & highlighted) ? highlightedAlpha
                                                                                : 1);
        // Passing nullopt when not disabled lets the template image use the tint again after the
        // button is re-enabled.
        if (m_type == ButtonType::system && (s & disabled))
            m_imageView->setTintColor(disabledGrey);
        else
            m_imageView->setTintColor(std::nullopt);
    }
    invalidateIntrinsicContentSize();
    setNeedsLayout();
}

Size Button::titleSize() const {
    // An empty title takes no room, so an image-only button is sized by its image alone.
    if (!m_titleLabel || m_titleLabel->text().empty())
        return {0, 0};
    return m_titleLabel->intrinsicContentSize();
}

Size Button::intrinsicContentSize() const {
    const Size text = titleSize();
    const Size picture =
        m_imageView && m_imageView->image() ? m_imageView->image()->size() : Size{};
    // For a system button with a 40x20 title and a 24x24 image, the content is 64 wide and max(20,
    // 24) + 12 = 36 high; the insets are then added to that.
    Size content{text.width + picture.width, std::max(text.height, picture.height)};
    // A button with neither title nor image still gets a 30x34 touchable size.
    if (content.width == 0 && content.height == 0)
        content = {30, 34};
    else if (m_type == ButtonType::system)
        content.height = std::max(content.height + 12, 30.0);
    return {content.width + m_contentInsets.left + m_contentInsets.right,
            content.height + m_contentInsets.top + m_contentInsets.bottom};
}

void Button::layoutSubviews() {
    Control::layoutSubviews();
    const Rect area = Rect{{0, 0}, bounds().size}.inset(m_contentInsets);
    Size text = titleSize();
    Size picture = m_imageView && m_imageView->image() ? m_imageView->image()->size() : Size{};
    // An image larger than the room shrinks to fit, keeping its shape.
    if (picture.width > area.width() - text.width || picture.height > area.height()) {
        const double room = std::max(0.0, area.width() - text.width);
        const double s = std::min(picture.width > 0 ? room / picture.width : 0,
                                  picture.height > 0 ? area.height() / picture.height : 0);
        picture = {picture.width * std::max(0.0, s), picture.height * std::max(0.0, s)};
    }
    // The title then takes what width is left. In the example, total is 90 and x is 50 - 45 = 5,
    // which places the image at 5 and the title at 35.
    text.width = std::min(text.width, std::max(0.0, area.width() - picture.width));
    const double total = text.width + picture.width;
    double x = area.midX() - total / 2;
    if (m_imageView) {
        m_imageView->setFrame(
            Rect::make(x, area.midY() - picture.height / 2, picture.width, picture.height));
        x += picture.width;
    }
    if (m_titleLabel)
        m_titleLabel->setFrame(
            Rect::make(x, area.midY() - text.height / 2, text.width, text.height));
}

void Button::draw(graphics::GraphicsContext& context) const {
    auto background = backgroundImage(state());
    if (!background || !background->bitmap())
        return;
    // The background fills the whole bounds, ignoring the content insets, and is skipped when the
    // image has no bitmap.
    context.drawImage(*background, Rect{{0, 0}, bounds().size});
}

} // namespace ui
