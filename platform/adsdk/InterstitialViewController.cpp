/*
 * Shows an interstitial ad full screen: the creative fitted on black, an ad badge, and a round
 * close button that counts down before it lets the ad close. viewDidLoad builds the views and sets
 * the button's first title. viewDidAppear starts a one-second repeating timer, and each tick
 * lowers m_secondsLeft and retitles the button. Once canClose() holds, the timer is stopped and a
 * tap on the button asks the ad to close. Every callback captures only a weak pointer to the
 * controller.
 */
#include "platform/adsdk/InterstitialViewController.h"

#include "platform/adsdk/AdDestination.h"
#include "platform/adsdk/AdStyle.h"
#include "platform/adsdk/InterstitialAd.h"
#include "platform/dispatch/Timer.h"
#include "platform/foundation/SelfPointers.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/gestures/TapGestureRecognizer.h"
#include "platform/ui/layout/LayoutConstraint.h"
#include "platform/ui/layout/LayoutGuide.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

#include <cmath>

namespace adsdk {

namespace {

constexpr double closeSide = 32;

} // namespace

InterstitialViewController::InterstitialViewController(std::shared_ptr<InterstitialAd> ad)
    : m_ad(std::move(ad)),
      m_secondsLeft(static_cast<int>(std::ceil(InterstitialAd::closeCountdownSeconds))) {
    setModalPresentationStyle(ui::ModalPresentationStyle::fullScreen);
}

InterstitialViewController::~InterstitialViewController() {
    // The timer's closure stops itself only when it fires and finds the controller gone, so the
    // destructor stops it at once.
    if (m_countdown)
        m_countdown->invalidate();
}

void InterstitialViewController::viewDidLoad() {
    const auto& root = view();
    root->setBackgroundColor(graphics::Color::black());

    auto creative = std::make_shared<ui::ImageView>(m_ad->creative().fullScreen);
    creative->setContentMode(ui::ContentMode::scaleAspectFit);
    creative->setFrame(root->bounds());
    creative->setAutoresizingMask(ui::flexibleWidth | ui::flexibleHeight);
    creative->setUserInteractionEnabled(true);
    creative->setAccessibilityIdentifier("adsdk.interstitial");
    // The views and their recognizers are owned through this controller's view, so a strong
    // capture here would keep the controller alive through its own subviews.
    const auto weakSelf = foundation::weakSelf(this);
    creative->addGestureRecognizer(
        std::make_shared<ui::TapGestureRecognizer>([weakSelf](ui::GestureRecognizer&) {
            const auto self = weakSelf.lock();
            // A tap on the creative opens the ad's destination with no presentation callbacks.
            if (self)
                openAdDestination(self, self->m_ad->creative(), {}, {}, {});
        }));
    root->addSubview(creative);

    auto badge = style::makeAdBadge();
    badge->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(badge);

    m_close = std::make_shared<ui::Button>(ui::ButtonType::custom);
    m_close->setTranslatesAutoresizingMaskIntoConstraints(false);
    m_close->setBackgroundColor(graphics::Color{0, 0, 0, 0.55});
    m_close->layer().setCornerRadius(closeSide / 2);
    m_close->layer().setBorderWidth(1);
    m_close->layer().setBorderColor(graphics::Color{1, 1, 1, 0.7});
    m_close->setTitleColor(graphics::Color::white());
    m_close->titleLabel()->setFont(style::bodyFont(15, graphics::FontWeight::bold));
    m_close->setAccessibilityIdentifier("adsdk.interstitial.close");
    m_close->addAction(ui::touchUpInside, [weakSelf](ui::Control&, const ui::Event*) {
        const auto self = weakSelf.lock();
        // Taps during the countdown are ignored; only a closable controller asks the ad to close.
        if (self && self->canClose())
            self->m_ad->close(self);
    });
    root->addSubview(m_close);

    const auto& safeArea = root->safeAreaLayoutGuide();
    // The close button sits 8 points below the safe area's top and 16 points in from its trailing
    // edge. The badge sits 16 points in from the leading edge, centred vertically on the button.
    ui::LayoutConstraint::activate({
        m_close->topAnchor().constraintEqualTo(safeArea->topAnchor(), 8),
        m_close->trailingAnchor().constraintEqualTo(safeArea->trailingAnchor(), -16),
        m_close->widthAnchor().constraintEqualToConstant(closeSide),
        m_close->heightAnchor().constraintEqualToConstant(closeSide),
        badge->leadingAnchor().constraintEqualTo(safeArea->leadingAnchor(), 16),
        badge->centerYAnchor().constraintEqualTo(m_close->centerYAnchor()),
        badge->widthAnchor().constraintEqualToConstant(22),
        badge->heightAnchor().constraintEqualToConstant(14),
    });
    // Titles the button before the view appears, so the starting count shows from the first frame.
    showSecondsLeft();
}

void InterstitialViewController::viewDidAppear(bool animated) {
    ViewController::viewDidAppear(animated);
    // The view can appear more than once, so a running timer is not doubled, and no timer starts
    // once the countdown is over.
    if (m_countdown || canClose())
        return;
    const auto weakSelf = foundation::weakSelf(this);
    // If the controller is gone when the timer fires, the timer stops itself.
    m_countdown = dispatch::Timer::scheduledTimer(1, true, [weakSelf](dispatch::Timer& timer) {
        const auto self = weakSelf.lock();
        if (!self) {
            timer.invalidate();
            return;
        }
        self->tick();
    });
}

void InterstitialViewController::tick() {
    // From 3 the ticks give 2, then 1, then 0. At 0 canClose() holds, the title becomes the cross,
    // and the timer is stopped and released.
    --m_secondsLeft;
    showSecondsLeft();
    if (canClose() && m_countdown) {
        m_countdown->invalidate();
        m_countdown.reset();
    }
}

void InterstitialViewController::showSecondsLeft() {
    m_close->setTitle(canClose() ? "\u2715" : std::to_string(m_secondsLeft));
}

} // namespace adsdk
