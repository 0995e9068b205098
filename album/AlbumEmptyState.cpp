/*
 * Builds the album's empty-state view and lays out its icon, heading and message by hand in
 * layoutSubviews as one vertical block, centred horizontally within 32-point margins. make creates
 * the three subviews and stores them in the member pointers. layoutSubviews reads those pointers
 * without checking them, so the view must be created through make.
 */
#include "album/AlbumEmptyState.h"

#include "common/HouseStyle.h"
#include "platform/foundation/Device.h"
#include "platform/graphics/NamedImage.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

#include <algorithm>
#include <initializer_list>

namespace {

constexpr double margin = 32;
constexpr double iconSide = 56;
constexpr double headingSize = 22;
constexpr double bodySize = 15;

} // namespace

std::shared_ptr<AlbumEmptyState> AlbumEmptyState::make() {
    auto state = std::make_shared<AlbumEmptyState>();
    state->setAccessibilityIdentifier("Album.EmptyState");
    // Touches pass through the view to whatever lies under it, such as the album grid.
    state->setUserInteractionEnabled(false);
    const auto grey = housestyle::secondaryInk();

    auto icon = std::make_shared<ui::ImageView>(
        graphics::namedImage("ic_album", foundation::Device::mainScreen().scale));
    icon->setRenderingMode(ui::ImageRenderingMode::alwaysTemplate);
    icon->setTintColor(grey);
    icon->setContentMode(ui::ContentMode::scaleAspectFit);

    auto title = std::make_shared<ui::Label>(heading);
    title->setFont(housestyle::headingFont(headingSize));
    title->setTextColor(housestyle::ink());
    title->setTextAlignment(graphics::TextAlignment::center);

    auto body = std::make_shared<ui::Label>(message);
    body->setFont(graphics::Font::system(bodySize));
    body->setTextColor(grey);
    body->setTextAlignment(graphics::TextAlignment::center);
    // Zero lines lets the message wrap onto as many lines as its width needs.
    body->setNumberOfLines(0);

    for (const std::shared_ptr<ui::View>& part :
         std::initializer_list<std::shared_ptr<ui::View>>{icon, title, body})
        state->addSubview(part);
    state->m_icon = std::move(icon);
    state->m_heading = std::move(title);
    state->m_message = std::move(body);
    return state;
}

void AlbumEmptyState::layoutSubviews() {
    View::layoutSubviews();
    const auto b = bounds();
    // On a 390-point-wide view the text width is 326 points. Both labels are measured at that
    // width under a 1000-point height limit, and the block is 56 + 16 + heading + 8 + message
    // high.
    const double width = std::max(0.0, b.width() - 2 * margin);
    const double messageHeight = m_message->sizeThatFits({width, 1000}).height;
    const double headingHeight = m_heading->sizeThatFits({width, 1000}).height;
    const double blockHeight = iconSide + 16 + headingHeight + 8 + messageHeight;
    // A little above the middle, where the eye looks first on a white page.
    double y = std::max(0.0, (b.height() - blockHeight) * 0.42);
    // For a 600-point-high view and a 100-point block, y = 500 * 0.42 = 210. A block taller than
    // the view is pinned to the top by the max and runs past the bottom.
    m_icon->setFrame(graphics::Rect::make((b.width() - iconSide) / 2, y, iconSide, iconSide));
    y += iconSide + 16;
    m_heading->setFrame(graphics::Rect::make(margin, y, width, headingHeight));
    y += headingHeight + 8;
    m_message->setFrame(graphics::Rect::make(margin, y, width, messageHeight));
}
