/*
 * Registers the nibs the ads use with the nib registry. The loading overlay is built here in code
 * under "AdForwardView", and the native-ad templates are registered by registerNativeAdTemplates.
 * Each builder is called with the outlet owner when its nib is instantiated and returns the nib's
 * top-level views.
 */
#include "ads/AdsNibs.h"

#include "ads/AdForwardView.h"
#include "ads/NativeAdTemplates.h"
#include "common/HouseStyle.h"
#include "platform/adsdk/AdStyle.h"
#include "platform/ui/app/Nib.h"
#include "platform/ui/layout/LayoutConstraint.h"
#include "platform/ui/views/ActivityIndicatorView.h"
#include "platform/ui/views/Label.h"

namespace {

using graphics::Rect;

std::vector<std::shared_ptr<ui::View>>
buildAdForwardView(const std::shared_ptr<ui::OutletOwner>& owner) {
    // The dimmed content is framed for a 390 x 844 screen. The card is placed only by constraints
    // to the content's centre, so it stays a centred 200 x 128 whatever size the content later
    // takes.
    auto content = std::make_shared<ui::View>(Rect::make(0, 0, 390, 844));
    content->setBackgroundColor(graphics::Color{0, 0, 0, 0.4});

    auto card = std::make_shared<ui::View>();
    card->setTranslatesAutoresizingMaskIntoConstraints(false);
    card->setBackgroundColor(graphics::Color::white());
    card->layer().setCornerRadius(12);
    card->layer().setShadowColor(graphics::Color::black());
    card->layer().setShadowOpacity(0.15);
    card->layer().setShadowRadius(12);
    card->layer().setShadowOffset({0, 4});
    content->addSubview(card);

    auto spinner = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorStyle::large);
    spinner->setTranslatesAutoresizingMaskIntoConstraints(false);
    spinner->setColor(housestyle::secondaryInk());
    spinner->startAnimating();
    card->addSubview(spinner);

    auto message = std::make_shared<ui::Label>("Loading ad\u2026");
    message->setTranslatesAutoresizingMaskIntoConstraints(false);
    message->setFont(graphics::Font::system(15));
    message->setTextColor(housestyle::ink());
    message->setTextAlignment(graphics::TextAlignment::center);
    message->setNumberOfLines(2);
    card->addSubview(message);

    // The message is the card's 200 points less 16 on each side, so 168 points wide, and it starts
    // 16 points below the spinner, which sits 28 points under the card's top.
    ui::LayoutConstraint::activate({
        card->centerXAnchor().constraintEqualTo(content->centerXAnchor()),
        card->centerYAnchor().constraintEqualTo(content->centerYAnchor()),
        card->widthAnchor().constraintEqualToConstant(200),
        card->heightAnchor().constraintEqualToConstant(128),
        spinner->centerXAnchor().constraintEqualTo(card->centerXAnchor()),
        spinner->topAnchor().constraintEqualTo(card->topAnchor(), 28),
        message->leadingAnchor().constraintEqualTo(card->leadingAnchor(), 16),
        message->trailingAnchor().constraintEqualTo(card->trailingAnchor(), -16),
        message->topAnchor().constraintEqualTo(spinner->bottomAnchor(), 16),
    });

    // With no owner the overlay is still built, but no outlet reaches its label. Otherwise the
    // label is connected by name, and it is also assigned directly when the owner is an
    // AdForwardView.
    if (owner) {
        owner->connectOutlet("LoadingMessage", message);
        if (const auto overlay = std::dynamic_pointer_cast<AdForwardView>(owner))
            overlay->LoadingMessage = message;
    }
    return {content};
}

} // namespace

void ads::registerAdsNibs() {
    ui::Nib::registerNib("AdForwardView", buildAdForwardView);
    ads::registerNativeAdTemplates();
}
