/*
 * Builds the three native-ad templates in code and registers each under the nib name AdViewType
 * gives its type. Each builder makes a white, clipping native ad view of fixed size and places the
 * asset views at fixed points of a 390-point-wide layout using autoresizing masks. It then hands
 * them to connect, which adds them to the template and wires each one as a typed asset view and as
 * a named outlet. Only the media view is laid out by constraints, through makeMedia. The builders
 * ignore the outlet owner and return the template as their only top-level view.
 */
#include "ads/NativeAdTemplates.h"

#include "ads/AdViewType.h"
#include "common/HouseStyle.h"
#include "platform/adsdk/AdStyle.h"
#include "platform/adsdk/NativeAdView.h"
#include "platform/ui/app/Nib.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/layout/LayoutConstraint.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

#include <string>

namespace {

using graphics::Color;
using graphics::Rect;
using ViewPtr = std::shared_ptr<ui::View>;

// Every x, width and offset below is measured against this design width, not the screen's;
// makeNativeAdView later reframes the template to the screen's width.
constexpr double width = 390;
constexpr double margin = housestyle::margin;

// Views sit at fixed places of a 390-point-wide layout and keep their distance to
// the left edge and the top when the template is resized.
template <typename T> std::shared_ptr<T> place(const std::shared_ptr<T>& view, Rect frame) {
    view->setFrame(frame);
    view->setAutoresizingMask(ui::flexibleRightMargin | ui::flexibleBottomMargin);
    return view;
}

std::shared_ptr<ui::Label> makeLabel(graphics::Font font, Color colour, int lines) {
    auto label = std::make_shared<ui::Label>();
    label->setFont(std::move(font));
    label->setTextColor(colour);
    label->setNumberOfLines(lines);
    return label;
}

// The grey ground shows until an icon image arrives, and clipping keeps the image inside the
// rounded corners.
std::shared_ptr<ui::ImageView> makeIcon(double corner) {
    auto icon = std::make_shared<ui::ImageView>();
    icon->setContentMode(ui::ContentMode::scaleAspectFill);
    icon->setClipsToBounds(true);
    icon->layer().setCornerRadius(corner);
    icon->setBackgroundColor(Color{0.95, 0.95, 0.95, 1});
    return icon;
}

// Aspect fit keeps the whole star image visible inside its fixed frame instead of cropping it.
std::shared_ptr<ui::ImageView> makeStars() {
    auto stars = std::make_shared<ui::ImageView>();
    stars->setContentMode(ui::ContentMode::scaleAspectFit);
    return stars;
}

std::shared_ptr<ui::Button> makeCallToAction(double fontSize) {
    auto button = std::make_shared<ui::Button>(ui::ButtonType::custom);
    button->setBackgroundColor(housestyle::ink());
    button->setTitleColor(housestyle::inkOnFill());
    button->titleLabel()->setFont(adsdk::style::bodyFont(fontSize, graphics::FontWeight::bold));
    button->layer().setCornerRadius(5);
    return button;
}

// The media view: centred horizontally `top` points below the template's top,
// `slotHeight` high unless its aspect ratio asks otherwise.
std::shared_ptr<adsdk::MediaView> makeMedia(adsdk::NativeAdView& adView, double top,
                                            double slotHeight, double slotWidth) {
    // The frame holds only until the first layout pass. Its x is (390 - slotWidth) / 2, so a slot
    // of 390 - 2 * margin starts at margin and a full-width slot starts at 0.
    auto media = std::make_shared<adsdk::MediaView>(
        Rect::make((width - slotWidth) / 2, top, slotWidth, slotHeight));
    media->setTranslatesAutoresizingMaskIntoConstraints(false);
    adView.addSubview(media);
    // Neither size constraint is required, so any required constraint on the media view overrides
    // them. If the two cannot both hold, the low-priority width gives way before the high-priority
    // height.
    auto height = media->heightAnchor().constraintEqualToConstant(slotHeight);
    height->setPriority(ui::LayoutConstraint::defaultHigh);
    auto spread = media->widthAnchor().constraintEqualToConstant(slotWidth);
    spread->setPriority(ui::LayoutConstraint::defaultLow);
    ui::LayoutConstraint::activate({
        media->topAnchor().constraintEqualTo(adView.topAnchor(), top),
        media->centerXAnchor().constraintEqualTo(adView.centerXAnchor()),
        height,
        spread,
    });
    return media;
}

// A member left null is an asset the template lacks; the small template leaves media, body and
// store empty.
struct Outlets {
    std::shared_ptr<ui::Label> headline;
    std::shared_ptr<adsdk::MediaView> media;
    std::shared_ptr<ui::Label> body;
    std::shared_ptr<ui::Button> callToAction;
    std::shared_ptr<ui::ImageView> icon;
    std::shared_ptr<ui::ImageView> starRating;
    std::shared_ptr<ui::Label> store;
    std::shared_ptr<ui::Label> price;
    std::shared_ptr<ui::Label> advertiser;
};

// Adds what is not yet in the tree and connects every outlet, typed and by name.
void connect(adsdk::NativeAdView& adView, const Outlets& outlets) {
    // Views already in the tree, such as the media view makeMedia added, keep their place. Null
    // views are skipped, so no name is connected for them.
    auto add = [&](const ViewPtr& view, const char* name) {
        if (!view)
            return;
        if (!view->superview())
            adView.addSubview(view);
        adView.connectOutlet(name, view);
    };
    add(outlets.headline, "headlineView");
    add(outlets.media, "mediaView");
    add(outlets.body, "bodyView");
    add(outlets.callToAction, "callToActionView");
    add(outlets.icon, "iconView");
    add(outlets.starRating, "starRatingView");
    add(outlets.store, "storeView");
    add(outlets.price, "priceView");
    add(outlets.advertiser, "advertiserView");
    // The typed setters run for all nine assets, so the assets a template lacks are set to null.
    adView.setHeadlineView(outlets.headline);
    adView.setMediaView(outlets.media);
    adView.setBodyView(outlets.body);
    adView.setCallToActionView(outlets.callToAction);
    adView.setIconView(outlets.icon);
    adView.setStarRatingView(outlets.starRating);
    adView.setStoreView(outlets.store);
    adView.setPriceView(outlets.price);
    adView.setAdvertiserView(outlets.advertiser);
}

// Clipping crops whatever extends past the template's bounds, such as a media view wider than the
// screen.
std::shared_ptr<adsdk::NativeAdView> makeTemplate(double height, const char* identifier) {
    auto adView = std::make_shared<adsdk::NativeAdView>(Rect::make(0, 0, width, height));
    adView->setBackgroundColor(Color::white());
    adView->setClipsToBounds(true);
    adView->setAccessibilityIdentifier(identifier);
    return adView;
}

// The badge is not an asset outlet and has a fixed 22 x 14 frame. In the small and medium
// templates the text beside it starts 6 points to its right.
void addBadge(adsdk::NativeAdView& adView, double x, double y) {
    adView.addSubview(place(adsdk::style::makeAdBadge(), Rect::make(x, y, 22, 14)));
}

std::vector<ViewPtr> buildSmall(const std::shared_ptr<ui::OutletOwner>&) {
    auto adView = makeTemplate(100, "NativeAdViewSmallTemplate");
    // The button spans from 278 - margin to 390 - margin. The text column starts at margin + 80,
    // past the 68-point icon and a 12-point gap, and ends 12 points before the button, so
    // textWidth = 186 - 2 * margin.
    const double ctaWidth = 112;
    const double ctaX = width - margin - ctaWidth;
    const double textX = margin + 68 + 12;
    const double textWidth = ctaX - 12 - textX;
    Outlets outlets;
    outlets.icon = place(makeIcon(14), Rect::make(margin, 16, 68, 68));
    addBadge(*adView, textX, 22);
    // The headline starts 28 points into the column, after the 22-point badge at textX plus a
    // 6-point gap, and is 28 points narrower so that it ends with the column.
    outlets.headline = place(makeLabel(adsdk::style::headingFont(16), housestyle::ink(), 1),
                             Rect::make(textX + 28, 16, textWidth - 28, 26));
    outlets.advertiser = place(makeLabel(graphics::Font::system(12), housestyle::secondaryInk(), 1),
                               Rect::make(textX, 44, textWidth, 16));
    outlets.starRating = place(makeStars(), Rect::make(textX, 66, 72, 14));
    // The price follows the 72-point stars after an 8-point gap, at textX + 80.
    outlets.price = place(makeLabel(graphics::Font::system(12), housestyle::secondaryInk(), 1),
                          Rect::make(textX + 80, 65, textWidth - 80, 16));
    outlets.callToAction = place(makeCallToAction(13), Rect::make(ctaX, 32, ctaWidth, 36));
    // This overrides place's mask: the button keeps its distance to the right edge instead, so
    // when the template takes the screen's width it stays against the right margin.
    outlets.callToAction->setAutoresizingMask(ui::flexibleLeftMargin | ui::flexibleBottomMargin);
    connect(*adView, outlets);
    return {adView};
}

std::vector<ViewPtr> buildMedium(const std::shared_ptr<ui::OutletOwner>&) {
    // The template is square: as high as the 390-point design width.
    auto adView = makeTemplate(width, "NativeAdViewMediumTemplate");
    const double inner = width - 2 * margin;
    Outlets outlets;
    outlets.icon = place(makeIcon(10), Rect::make(margin, 14, 44, 44));
    outlets.headline = place(makeLabel(adsdk::style::headingFont(18), housestyle::ink(), 1),
                             Rect::make(72, 13, inner - 56, 26));
    addBadge(*adView, 72, 41);
    outlets.advertiser = place(makeLabel(graphics::Font::system(12), housestyle::secondaryInk(), 1),
                               Rect::make(100, 40, inner - 84, 16));
    // The media runs from 70 to 257 across the inner width; the body starts 8 points below it, at
    // 265, and the stars, price and button row sits under the body's 38 points.
    outlets.media = makeMedia(*adView, 70, 187, inner);
    outlets.media->layer().setCornerRadius(8);
    outlets.body = place(makeLabel(graphics::Font::system(14), housestyle::ink(), 2),
                         Rect::make(margin, 265, inner, 38));
    outlets.starRating = place(makeStars(), Rect::make(margin, 318, 80, 15));
    outlets.store = place(makeLabel(graphics::Font::system(12), housestyle::secondaryInk(), 1),
                          Rect::make(margin, 338, 150, 16));
    // The price follows the 80-point stars after an 8-point gap, and the 128-point button ends on
    // the right margin at x = 390 - margin - 128.
    outlets.price = place(
        makeLabel(graphics::Font::system(12, graphics::FontWeight::bold), housestyle::ink(), 1),
        Rect::make(margin + 88, 317, 80, 16));
    outlets.callToAction =
        place(makeCallToAction(14), Rect::make(width - margin - 128, 316, 128, 40));
    connect(*adView, outlets);
    return {adView};
}

std::vector<ViewPtr> buildFullScreen(const std::shared_ptr<ui::OutletOwner>&) {
    // The template is a full 844-point screen high.
    auto adView = makeTemplate(844, "NativeAdViewFullScreenTemplate");
    const double inner = width - 2 * margin;
    Outlets outlets;
    // The full-width media runs from 47 to 467, and the icon row starts 20 points below it, at
    // 487.
    outlets.media = makeMedia(*adView, 47, 420, width);
    outlets.icon = place(makeIcon(14), Rect::make(margin, 487, 64, 64));
    // Here the badge sits above the headline, from 489 to 503, and the headline (from 504) and
    // advertiser (from 535) share its column at x = 92.
    addBadge(*adView, 92, 489);
    outlets.headline = place(makeLabel(adsdk::style::headingFont(24), housestyle::ink(), 1),
                             Rect::make(92, 504, inner - 76, 30));
    outlets.advertiser = place(makeLabel(graphics::Font::system(13), housestyle::secondaryInk(), 1),
                               Rect::make(92, 535, inner - 76, 18));
    outlets.body = place(makeLabel(graphics::Font::system(15), housestyle::ink(), 4),
                         Rect::make(margin, 571, inner, 80));
    outlets.starRating = place(makeStars(), Rect::make(margin, 667, 90, 17));
    outlets.store = place(makeLabel(graphics::Font::system(13), housestyle::secondaryInk(), 1),
                          Rect::make(margin + 100, 667, 160, 18));
    // With x = 390 - margin - 100 and a width of 100, the frame's right edge lies on the right
    // margin; right alignment makes the price text end there too.
    outlets.price = place(
        makeLabel(graphics::Font::system(13, graphics::FontWeight::bold), housestyle::ink(), 1),
        Rect::make(width - margin - 100, 667, 100, 18));
    outlets.price->setTextAlignment(graphics::TextAlignment::right);
    // The call to action spans the inner width from 744 to 794, leaving 50 points below it.
    outlets.callToAction = place(makeCallToAction(17), Rect::make(margin, 744, inner, 50));
    connect(*adView, outlets);
    return {adView};
}

} // namespace

// The names come from ads::nibName, the same function makeNativeAdView uses to look a template up,
// so each type finds its builder.
void ads::registerNativeAdTemplates() {
    ui::Nib::registerNib(std::string(ads::nibName(AdViewType::Small)), buildSmall);
    ui::Nib::registerNib(std::string(ads::nibName(AdViewType::Medium)), buildMedium);
    ui::Nib::registerNib(std::string(ads::nibName(AdViewType::FullScreen)), buildFullScreen);
}
