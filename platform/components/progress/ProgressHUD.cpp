/*
 * Keeps one OverlayView in function-local static state and moves it between windows. show builds
 * the view on first use, sets its status, adds it to the key window again so it stays in front,
 * and fades it in unless it was already up in that window. dismiss fades it out and removes it
 * only if no later show or dismiss came in between. The visible flag and the generation counter
 * together let shows and dismisses interleave without being counted.
 */
#include "platform/components/progress/ProgressHUD.h"

#include "platform/graphics/Font.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/app/Window.h"
#include "platform/ui/views/ActivityIndicatorView.h"
#include "platform/ui/views/Label.h"

#include <algorithm>

namespace components {

namespace {

// The panel is a 100-point square without a status line and 160 points wide with one.
constexpr double panelSide = 100;
constexpr double panelWithStatusWidth = 160;
constexpr double panelCornerRadius = 12;

// The dimmed sheet over the window with its panel; it lays the panel out in its middle.
class OverlayView final : public ui::View {
public:
    OverlayView() {
        setBackgroundColor(graphics::Color::black().withAlpha(ProgressHUD::dimmingAlpha));
        setAutoresizingMask(ui::flexibleWidth | ui::flexibleHeight);
        setAccessibilityIdentifier("ProgressHUD");
    }

    // Subviews join once the overlay is held by a shared pointer.
    void build() {
        m_panel = std::make_shared<ui::View>();
        m_panel->setBackgroundColor(graphics::Color::white());
        m_panel->layer().setCornerRadius(panelCornerRadius);
        m_panel->layer().setShadowOpacity(0.25);
        m_panel->layer().setShadowRadius(8);
        m_panel->layer().setShadowOffset({0, 2});
        addSubview(m_panel);

        m_wheel = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorStyle::large);
        m_wheel->setColor(graphics::Color{0x1C / 255.0, 0x1C / 255.0, 0x1E / 255.0, 1});
        m_panel->addSubview(m_wheel);

        m_status = std::make_shared<ui::Label>();
        m_status->setFont(graphics::Font::system(13));
        m_status->setTextColor(graphics::Color{0x7B / 255.0, 0x7A / 255.0, 0x7B / 255.0, 1});
        m_status->setTextAlignment(graphics::TextAlignment::center);
        m_status->setNumberOfLines(2);
        m_panel->addSubview(m_status);
    }

    // Hiding the label for empty text matches layoutSubviews, which treats empty text as no
    // status.
    void setStatus(std::string status) {
        m_status->setText(std::move(status));
        m_status->setHidden(m_status->text().empty());
        setNeedsLayout();
    }
    const std::shared_ptr<ui::ActivityIndicatorView>& wheel() const { return m_wheel; }

    // Worked example: with a status 16 points tall, the panel is 160 wide and 100 - 16 + 16 + 8 =
    // 108 tall, with the wheel 20 points from its top; without a status, the wheel is centred in
    // the 100-point square.
    void layoutSubviews() override {
        View::layoutSubviews();
        const bool hasStatus = !m_status->text().empty();
        const double width = hasStatus ? panelWithStatusWidth : panelSide;
        const double statusHeight =
            hasStatus ? m_status->sizeThatFits({width - 24, 1000}).height : 0;
        const double height = hasStatus ? panelSide - 16 + statusHeight + 8 : panelSide;
        const auto b = bounds();
        m_panel->setFrame(
            graphics::Rect::make(b.midX() - width / 2, b.midY() - height / 2, width, height));
        const double wheelSide = m_wheel->bounds().width();
        const double wheelTop = hasStatus ? 20 : (height - wheelSide) / 2;
        m_wheel->setFrame(
            graphics::Rect::make((width - wheelSide) / 2, wheelTop, wheelSide, wheelSide));
        m_status->setFrame(
            graphics::Rect::make(12, wheelTop + wheelSide + 12, width - 24, statusHeight));
    }

private:
    std::shared_ptr<ui::View> m_panel;
    std::shared_ptr<ui::ActivityIndicatorView> m_wheel;
    std::shared_ptr<ui::Label> m_status;
};

struct HUDState {
    std::shared_ptr<OverlayView> overlay;
    bool visible = false;
    // Bumped on every show and dismiss, so a fade-out's completion that a later
    // show overtook leaves the overlay in place.
    unsigned long generation = 0;
};

// Created on first use and shared by every call, which gives the process its single overlay.
HUDState& state() {
    static HUDState hud;
    return hud;
}

} // namespace

void ProgressHUD::show(std::string status) {
    auto& hud = state();
    const auto window = ui::Window::keyWindow();
    // Without a key window, nothing is built or shown.
    if (!window)
        return;
    if (!hud.overlay) {
        hud.overlay = std::make_shared<OverlayView>();
        hud.overlay->build();
    }
    const auto& overlay = hud.overlay;
    overlay->setStatus(std::move(status));
    // Bumping the generation makes a pending fade-out completion return early, so the overlay
    // stays.
    ++hud.generation;
    // During a fade-out `visible` is already false, so a show fades the overlay back in from its
    // current alpha instead of leaving it half-faded.
    const bool alreadyUp = hud.visible && overlay->window() == window;
    hud.visible = true;
    // A new window gets the overlay sized to its bounds and starting fully transparent for the
    // fade-in.
    if (overlay->window() != window) {
        overlay->setFrame(window->bounds());
        overlay->setAlpha(0);
    }
    // Whatever joined the window since, the overlay stays in front of it.
    window->addSubview(overlay);
    overlay->wheel()->startAnimating();
    if (!alreadyUp)
        ui::animate(fadeDuration, [&] { overlay->setAlpha(1); });
}

void ProgressHUD::dismiss() {
    auto& hud = state();
    // Dismissing when not up does nothing, so repeated dismisses are harmless.
    if (!hud.visible || !hud.overlay)
        return;
    hud.visible = false;
    const auto generation = ++hud.generation;
    // The completion holds its own pointer, so the overlay lives until the fade ends.
    const auto overlay = hud.overlay;
    ui::animate(
        fadeDuration, [&] { overlay->setAlpha(0); },
        [overlay, generation](bool) {
            // Example: dismiss takes generation 5, a show bumps it to 6, and this completion sees
            // 6, not 5, and leaves the overlay up.
            if (state().generation != generation)
                return;
            overlay->wheel()->stopAnimating();
            overlay->removeFromSuperview();
        });
}

bool ProgressHUD::isVisible() {
    // True from show until dismiss is called, including during the fade-in.
    return state().visible;
}

std::shared_ptr<ui::View> ProgressHUD::overlayView() {
    const auto& overlay = state().overlay;
    // Null after the fade-out has removed the overlay, or before any show.
    return overlay && overlay->window() ? overlay : nullptr;
}

} // namespace components
