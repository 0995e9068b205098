/*
 * Draws the home screen's card buttons. make constructs a CardButton, then build adds a grey tile
 * with a template icon, a title label and a caption label, all with interaction off so touches
 * land on the button itself. layoutSubviews places those subviews in one of two fixed layouts
 * chosen by m_wide.
 */
#include "app/CardButton.h"

#include "common/HouseStyle.h"
#include "platform/foundation/Device.h"
#include "platform/graphics/NamedImage.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

void app::applyCardShadow(ui::View& view) {
    view.layer().setShadowColor(graphics::Color{0.83, 0.83, 0.83, 1});
    view.layer().setShadowOpacity(1.0);
    // A zero offset spreads the shadow evenly round the card.
    view.layer().setShadowOffset({0, 0});
    view.layer().setShadowRadius(5.0);
}

CardButton::CardButton(bool wide) : ui::Button(ui::ButtonType::custom), m_wide(wide) {
}

std::shared_ptr<CardButton> CardButton::make(std::string_view iconName, std::string title,
                                             std::string caption, bool wide) {
    auto card = std::make_shared<CardButton>(wide);
    // The constructor alone leaves the subviews null, and layoutSubviews would dereference them,
    // so cards come from make.
    card->build(iconName, std::move(title), std::move(caption));
    return card;
}

void CardButton::build(std::string_view iconName, std::string title, std::string caption) {
    const bool wide = m_wide;
    setBackgroundColor(graphics::Color::white());
    layer().setCornerRadius(12);
    app::applyCardShadow(*this);
    // Set before title is moved into the label below, which would leave it empty.
    setAccessibilityIdentifier(title);

    m_tile = std::make_shared<ui::View>();
    m_tile->setBackgroundColor(graphics::Color{0.949, 0.949, 0.949, 1});
    m_tile->layer().setCornerRadius(wide ? 16 : 14);
    m_tile->setUserInteractionEnabled(false);
    addSubview(m_tile);

    m_icon = std::make_shared<ui::ImageView>(
        graphics::namedImage(iconName, foundation::Device::mainScreen().scale));
    m_icon->setRenderingMode(ui::ImageRenderingMode::alwaysTemplate);
    m_icon->setTintColor(housestyle::ink());
    m_icon->setContentMode(ui::ContentMode::scaleAspectFit);
    m_icon->setUserInteractionEnabled(false);
    m_tile->addSubview(m_icon);

    m_title = std::make_shared<ui::Label>(std::move(title));
    m_title->setFont(housestyle::headingFont(wide ? 24 : 19));
    m_title->setTextColor(housestyle::ink());
    m_title->setUserInteractionEnabled(false);
    addSubview(m_title);

    m_caption = std::make_shared<ui::Label>(std::move(caption));
    m_caption->setFont(graphics::Font::system(wide ? 14 : 12));
    m_caption->setTextColor(housestyle::secondaryInk());
    m_caption->setNumberOfLines(2);
    m_caption->setUserInteractionEnabled(false);
    addSubview(m_caption);
    if (!wide)
        m_caption->setTextAlignment(graphics::TextAlignment::center);
}

void CardButton::layoutSubviews() {
    ui::Button::layoutSubviews();
    const auto size = bounds().size;
    if (m_wide) {
        const double tile = 64;
        // In the wide layout, a 64-point tile sits 16 from the left, vertically centred, with the
        // 32-point icon centred in it (16 + 32 + 16). Text starts at 16 + 64 + 16 = 96, so on a
        // 343-point card it is 231 wide. The title fills the 32 points above the middle, and the
        // two-line caption starts 2 below it.
        m_tile->setFrame(graphics::Rect::make(16, (size.height - tile) / 2, tile, tile));
        m_icon->setFrame(graphics::Rect::make(16, 16, 32, 32));
        const double textX = 16 + tile + 16;
        const double textWidth = size.width - textX - 16;
        m_title->setFrame(graphics::Rect::make(textX, size.height / 2 - 32, textWidth, 32));
        m_caption->setFrame(graphics::Rect::make(textX, size.height / 2 + 2, textWidth, 40));
    } else {
        const double tile = 48;
        // In the narrow layout the 48-point tile is centred at the top with the 24-point icon
        // inset 12. The title sits at 68 (tile bottom 62 plus 6), and the caption at 94, right
        // under it.
        m_tile->setFrame(graphics::Rect::make((size.width - tile) / 2, 14, tile, tile));
        m_icon->setFrame(graphics::Rect::make(12, 12, 24, 24));
        m_title->setTextAlignment(graphics::TextAlignment::center);
        m_title->setFrame(graphics::Rect::make(8, 68, size.width - 16, 26));
        m_caption->setFrame(graphics::Rect::make(8, 94, size.width - 16, 18));
    }
}
