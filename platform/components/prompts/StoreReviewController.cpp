/*
 * Shows a hand-built rating dialog over the key window's top controller, limited by a list of
 * dates kept in the user defaults. requestReview checks the presenter and counts the prompts
 * stored within the last 365 days. It records the new date before presenting and names the dialog
 * from the bundle's CFBundleName. The dialog is a dimmed full-screen view with a centered card,
 * laid out by hand on each layout pass, and m_rating holds the chosen star count. Choosing a star
 * fills stars and enables Submit; Submit prints the rating and dismisses, while Not Now only
 * dismisses.
 */
#include "platform/components/prompts/StoreReviewController.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/ImageRenderer.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/app/Window.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/views/Label.h"

#include <cairo.h>
#include <chrono>
#include <cmath>
#include <numbers>

namespace components {

namespace {

// The card's width in points. Labels are inset 16 on each side, which leaves 238 for text.
constexpr double cardWidth = 270;
// Each star button is a square of this side. Five of them span 180 of the 270, leaving 45 on each
// side.
constexpr double starSide = 36;
const graphics::Color ink{0x1C / 255.0, 0x1C / 255.0, 0x1E / 255.0, 1};
const graphics::Color secondaryInk{0x7B / 255.0, 0x7A / 255.0, 0x7B / 255.0, 1};
const graphics::Color rule{0.85, 0.85, 0.86, 1};

// Draws a 28×28 five-pointed star, starting straight up and alternating outer (12.5) and inner
// (5.2) radii every 36 degrees. A filled star is filled and outlined; an empty one is only
// outlined.
graphics::ImagePtr starImage(bool filled) {
    graphics::ImageRenderer renderer({28, 28});
    return renderer.image([filled](graphics::GraphicsContext& context) {
        cairo_t* cr = context.cairo();
        for (int i = 0; i < 10; ++i) {
            const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
            const double radius = i % 2 == 0 ? 12.5 : 5.2;
            const double x = 14 + radius * std::cos(angle), y = 14.8 + radius * std::sin(angle);
            i == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
        }
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, ink.red, ink.green, ink.blue, 1);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_width(cr, 1.6);
        // fill_preserve keeps the path, so the outline can still be stroked after the fill.
        if (filled)
            cairo_fill_preserve(cr);
        cairo_stroke(cr);
    });
}

// Seconds since the epoch as a double, which is the unit of the stored prompt dates.
double secondsNow() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The dates of the prompts shown in the last 365 days.
std::vector<double> recentPrompts() {
    std::vector<double> dates;
    const auto stored =
        foundation::UserDefaults::standard()->json(StoreReviewController::promptDatesKey);
    // A missing or non-array value counts as no prompts. Entries that are not numbers, or are
    // older than a year, are dropped, so the list written back by requestReview is pruned.
    if (!stored || !stored->is_array())
        return dates;
    const double yearAgo = secondsNow() - 365 * 24 * 3600.0;
    for (const auto& value : *stored)
        if (value.is_number() && value.get<double>() > yearAgo)
            dates.push_back(value.get<double>());
    return dates;
}

// A text button for the card's bottom row: ink title, half-faded grey when disabled, and grey
// while pressed.
std::shared_ptr<ui::Button> textButton(const std::string& title, bool bold) {
    auto button = std::make_shared<ui::Button>(ui::ButtonType::custom);
    button->setTitle(title);
    button->setTitleColor(ink);
    button->setTitleColor(secondaryInk.withAlpha(0.5), ui::disabled);
    button->setTitleColor(secondaryInk, ui::highlighted);
    button->titleLabel()->setFont(graphics::Font::system(17, bold ? graphics::FontWeight::semibold
                                                                  : graphics::FontWeight::regular));
    return button;
}

} // namespace

void StoreReviewController::requestReview() {
    const auto window = ui::Window::keyWindow();
    const auto presenter = window ? window->topPresentedViewController() : nullptr;
    // Nothing is shown when nothing can present, when the top controller is mid-transition, or
    // when a review prompt is already on top.
    if (!presenter || presenter->isBeingPresented() || presenter->isBeingDismissed() ||
        std::dynamic_pointer_cast<ReviewPromptViewController>(presenter))
        return;
    auto dates = recentPrompts();
    // With promptsPerYear at 3, a request made while three dates within 365 days are stored
    // returns here without writing anything.
    if (static_cast<int>(dates.size()) >= promptsPerYear)
        return;
    // The date is stored before presenting, so it counts even if the person closes the dialog at
    // once.
    dates.push_back(secondsNow());
    foundation::UserDefaults::standard()->setObject(promptDatesKey, foundation::Json(dates));
    const auto name = foundation::Bundle::main().infoValue("CFBundleName");
    // Uses "this app" when the bundle has no string CFBundleName.
    auto prompt = std::make_shared<ReviewPromptViewController>(
        name && name->is_string() ? name->get<std::string>() : "this app");
    presenter->present(prompt, true);
}

ReviewPromptViewController::ReviewPromptViewController(std::string applicationName)
    : m_applicationName(std::move(applicationName)) {
    setModalPresentationStyle(ui::ModalPresentationStyle::overFullScreen);
}

void ReviewPromptViewController::loadView() {
    // The root takes the screen's bounds, and its black at 0.4 alpha dims what lies beneath. The
    // card's frame is set in viewDidLayoutSubviews.
    auto root = std::make_shared<ui::View>(ui::Screen::main().bounds());
    root->setBackgroundColor(graphics::Color::black().withAlpha(0.4));
    setView(root);

    m_card = std::make_shared<ui::View>();
    m_card->setBackgroundColor(graphics::Color::white());
    m_card->layer().setCornerRadius(14);
    // Clipping keeps the hairlines and the bottom buttons inside the 14-point rounded corners.
    m_card->setClipsToBounds(true);
    m_card->setAccessibilityIdentifier("StoreReview");
    root->addSubview(m_card);

    m_title = std::make_shared<ui::Label>("Enjoying " + m_applicationName + "?");
    m_title->setFont(graphics::Font::system(17, graphics::FontWeight::semibold));
    m_title->setTextColor(ink);
    m_title->setTextAlignment(graphics::TextAlignment::center);
    m_title->setNumberOfLines(2);
    m_card->addSubview(m_title);

    m_message = std::make_shared<ui::Label>("Tap a star to rate it.");
    m_message->setFont(graphics::Font::system(13));
    m_message->setTextColor(secondaryInk);
    m_message->setTextAlignment(graphics::TextAlignment::center);
    m_message->setNumberOfLines(2);
    m_card->addSubview(m_message);

    // weak_from_this is the owner passed to every addTarget below.
    const std::weak_ptr<const void> self = weak_from_this();
    // Stars are numbered 1 to 5, so the captured index is the rating passed to choose and names
    // StoreReview.Star1 to StoreReview.Star5.
    for (int i = 1; i <= 5; ++i) {
        auto star = std::make_shared<ui::Button>(ui::ButtonType::custom);
        star->setImage(starImage(false));
        star->setAccessibilityIdentifier("StoreReview.Star" + std::to_string(i));
        star->addTarget(self, ui::touchUpInside,
                        [this, i](ui::Control&, const ui::Event*) { choose(i); });
        m_card->addSubview(star);
        m_stars.push_back(star);
    }

    // A non-interactive overlay holds two hairlines: one across the card above the buttons, and
    // one splitting the button row. It is added before the buttons, so they sit above it.
    m_rules = std::make_shared<ui::View>();
    m_rules->setUserInteractionEnabled(false);
    m_card->addSubview(m_rules);
    for (int i = 0; i < 2; ++i) {
        auto line = std::make_shared<ui::View>();
        line->setBackgroundColor(rule);
        m_rules->addSubview(line);
    }

    m_notNow = textButton("Not Now", false);
    m_notNow->addTarget(self, ui::touchUpInside,
                        [this](ui::Control&, const ui::Event*) { notNow(); });
    m_card->addSubview(m_notNow);
    m_submit = textButton("Submit", true);
    // Submit stays disabled until choose picks a rating.
    m_submit->setEnabled(false);
    m_submit->addTarget(self, ui::touchUpInside,
                        [this](ui::Control&, const ui::Event*) { submit(); });
    m_card->addSubview(m_submit);
}

// Stacks the views from y = 20: title, a 4-point gap, message, a 12-point gap, stars, a 14-point
// gap, then a 44-point button row. With a 20-point title and a 16-point message, the stars start
// at 72 and the row at 122, giving a card 166 tall that is centered in the root.
void ReviewPromptViewController::viewDidLayoutSubviews() {
    const auto b = view()->bounds();
    const double inner = cardWidth - 32;
    const double titleHeight = m_title->sizeThatFits({inner, 100}).height;
    const double messageHeight = m_message->sizeThatFits({inner, 100}).height;
    double y = 20;
    m_title->setFrame(graphics::Rect::make(16, y, inner, titleHeight));
    y += titleHeight + 4;
    m_message->setFrame(graphics::Rect::make(16, y, inner, messageHeight));
    y += messageHeight + 12;
    const double starsLeft = (cardWidth - 5 * starSide) / 2;
    for (std::size_t i = 0; i < m_stars.size(); ++i)
        m_stars[i]->setFrame(graphics::Rect::make(starsLeft + starSide * static_cast<double>(i), y,
                                                  starSide, starSide));
    y += starSide + 14;
    // Relies on the two hairlines added in loadView being the rules view's only subviews.
    const auto& lines = m_rules->subviews();
    // The rules view spans the whole card from its origin, so hairline coordinates match card
    // coordinates.
    m_rules->setFrame(graphics::Rect::make(0, 0, cardWidth, y + 44));
    lines[0]->setFrame(graphics::Rect::make(0, y, cardWidth, 0.5));
    lines[1]->setFrame(graphics::Rect::make(cardWidth / 2, y, 0.5, 44));
    m_notNow->setFrame(graphics::Rect::make(0, y, cardWidth / 2, 44));
    m_submit->setFrame(graphics::Rect::make(cardWidth / 2, y, cardWidth / 2, 44));
    const double height = y + 44;
    m_card->setFrame(graphics::Rect::make((b.width() - cardWidth) / 2, (b.height() - height) / 2,
                                          cardWidth, height));
}

// Records the rating and redraws every star, filling indices below stars. For example, choose(3)
// fills the first three and leaves two outlined.
void ReviewPromptViewController::choose(int stars) {
    m_rating = stars;
    for (std::size_t i = 0; i < m_stars.size(); ++i)
        m_stars[i]->setImage(starImage(static_cast<int>(i) < stars));
    m_submit->setEnabled(true);
}

void ReviewPromptViewController::submit() {
    // submit is public, so this also covers callers that never went through choose.
    if (m_rating == 0)
        return;
    // The rating only goes to the console.
    foundation::consolePrint("Review prompt: rated " + std::to_string(m_rating) +
                             " of 5 (kept on this machine)");
    m_title->setText("Thank you!");
    m_message->setText("Your rating helps " + m_applicationName + ".");
    // Both buttons are disabled, so no further tap acts while the dismissal animates.
    m_submit->setEnabled(false);
    m_notNow->setEnabled(false);
    dismiss(true);
}

void ReviewPromptViewController::notNow() {
    // The stored prompt date stays, so a prompt closed this way still counts toward the yearly
    // limit.
    dismiss(true);
}

} // namespace components
