/*
 * Tests AdsNative, which places a native ad template, Small, Medium or FullScreen, built by
 * AdsNativeHelper into a container and fills it from the fixture's ad source. The template appears
 * on the next run-loop turn after make. loadAd fetches the ad, fills the template's asset views,
 * hides those whose asset is missing and constrains the media height from the aspect ratio.
 * Further cases cover the star pictures, failure collapse, the ads switch, a missing or released
 * screen, impressions, video end, and a tap opening the destination page. A death test checks
 * broken templates, and a last test draws house ads into each template.
 */
#include "ads/AdUnitIdentifiers.h"
#include "ads/AdsNative.h"
#include "ads/AdsNativeHelper.h"
#include "platform/adsdk/AdSourceConfiguration.h"
#include "platform/foundation/DataFiles.h"
#include "platform/graphics/ImageEncoder.h"
#include "platform/graphics/NamedImage.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controllers/Transitioning.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/driver/Driver.h"
#include "platform/ui/layout/LayoutConstraint.h"
#include "platform/ui/rendering/Renderer.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"
#include "tests/ads/AdsTestSupport.h"

namespace {

// Only the failure callback is recorded, as "<message> <code>".
class RecordingNativeObserver final : public AdsNativeObserver {
public:
    void adsNativeDidFail(const std::string& message, int code) override {
        reports.push_back(message + " " + std::to_string(code));
    }
    std::vector<std::string> reports;
};

// A screen with a native-ad container where the home screen keeps its own.
struct NativeTest : adstest::AdsFixture {
    std::shared_ptr<ui::View> container =
        std::make_shared<ui::View>(graphics::Rect::make(0, 120, 390, 390));
    std::shared_ptr<RecordingNativeObserver> observer = std::make_shared<RecordingNativeObserver>();

    // Ads are switched on and settled before the container joins the screen, so no setup work is
    // still pending when a test starts.
    NativeTest() {
        AdmodConfiguration::shared().setAllowShowAds(true);
        settle();
        screen->view()->addSubview(container);
    }

    // Medium unless a test asks otherwise; settle lets the source answer and the template fill
    // before the ads are returned.
    std::shared_ptr<AdsNative> load(AdViewType type = AdViewType::Medium) {
        auto ads = AdsNative::make(screen, container, type);
        ads->observer = observer;
        ads->loadAd();
        settle();
        return ads;
    }
    // Asset views are handed out as plain views, so this cast is needed to read their text; it
    // returns nullptr for anything that is not a label.
    static std::shared_ptr<ui::Label> label(const std::shared_ptr<ui::View>& view) {
        return std::dynamic_pointer_cast<ui::Label>(view);
    }
};

// Right after make there is no template; after settle it exists at its type's own height (100, 390
// or 844) and the container's width of 390, whatever the container's height.
TEST_F(NativeTest, TheTemplateArrivesOnTheNextTurnAtItsTypesSize) {
    const struct {
        AdViewType type;
        double height;
    } cases[] = {
        {AdViewType::Small, 100}, {AdViewType::Medium, 390}, {AdViewType::FullScreen, 844}};
    for (const auto& c : cases) {
        SCOPED_TRACE(ads::caseName(c.type));
        const auto ads = AdsNative::make(screen, container, c.type);
        EXPECT_EQ(ads->nativeAdView, nullptr);
        settle();
        ASSERT_NE(ads->nativeAdView, nullptr);
        EXPECT_EQ(ads->nativeAdView->frame(), graphics::Rect::make(0, 0, 390, c.height));
    }
}

// With every asset present, each view is filled and shown. The call to action takes no touches, so
// taps reach the ad view. The media gets an active height constraint that makes its height its
// width divided by the aspect ratio.
TEST_F(NativeTest, AnAdWithEveryAssetFillsAllNineViews) {
    const auto ads = load();
    const auto& adView = ads->nativeAdView;
    ASSERT_NE(adView, nullptr);
    EXPECT_EQ(adView->superview(), container);
    EXPECT_FALSE(adView->translatesAutoresizingMaskIntoConstraints());
    EXPECT_EQ(label(adView->headlineView())->text(), "Headline of test-ad");
    EXPECT_EQ(label(adView->bodyView())->text(), "Body text");
    EXPECT_EQ(std::dynamic_pointer_cast<ui::Button>(adView->callToActionView())->title(),
              "Install");
    EXPECT_NE(std::dynamic_pointer_cast<ui::ImageView>(adView->iconView())->image(), nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<ui::ImageView>(adView->starRatingView())->image(),
              graphics::namedImage("stars_4_5", ui::Screen::main().scale()));
    EXPECT_EQ(label(adView->storeView())->text(), "Store");
    EXPECT_EQ(label(adView->priceView())->text(), "Free");
    EXPECT_EQ(label(adView->advertiserView())->text(), "Advertiser");
    EXPECT_NE(adView->mediaView()->mediaContent(), nullptr);
    for (const auto& view : {adView->bodyView(), adView->callToActionView(), adView->iconView(),
                             adView->starRatingView(), adView->storeView(), adView->priceView(),
                             adView->advertiserView()})
        EXPECT_FALSE(view->isHidden());
    EXPECT_FALSE(adView->callToActionView()->isUserInteractionEnabled());
    EXPECT_NE(adView->nativeAd(), nullptr);
    EXPECT_TRUE(printed("Ad does not contain a video."));

    // Aspect ratio 2: the media is half as high as it is wide.
    ASSERT_NE(ads->heightConstraint, nullptr);
    EXPECT_TRUE(ads->heightConstraint->isActive());
    window->layoutIfNeeded();
    const auto media = adView->mediaView()->frame();
    EXPECT_NEAR(media.height(), media.width() / 2, 0.01);
}

// Body, icon, price and store are removed from the creative, so only their views are hidden; the
// headline, call to action, star rating and advertiser stay visible.
TEST_F(NativeTest, MissingAssetsHideTheirViews) {
    auto creative = adstest::fullCreative();
    creative.body.reset();
    creative.icon.reset();
    creative.price.reset();
    creative.store.reset();
    source->fallback = creative;
    const auto adView = load()->nativeAdView;
    EXPECT_TRUE(adView->bodyView()->isHidden());
    EXPECT_TRUE(adView->iconView()->isHidden());
    EXPECT_TRUE(adView->priceView()->isHidden());
    EXPECT_TRUE(adView->storeView()->isHidden());
    EXPECT_FALSE(adView->headlineView()->isHidden());
    EXPECT_FALSE(adView->callToActionView()->isHidden());
    EXPECT_FALSE(adView->starRatingView()->isHidden());
    EXPECT_FALSE(adView->advertiserView()->isHidden());
}

// No rating or 3.4 gives no picture, 3.5 gives stars_3_5, 4.0 gives stars_4, 4.5 and 4.99 give
// stars_4_5, and 5.0 gives stars_5. The pictures are compared with namedImage at the screen's
// scale.
TEST_F(NativeTest, StarRatingsPickTheirPicture) {
    const double scale = ui::Screen::main().scale();
    const struct {
        std::optional<double> rating;
        const char* image;
    } cases[] = {{std::nullopt, nullptr}, {3.4, nullptr},      {3.5, "stars_3_5"}, {4.0, "stars_4"},
                 {4.5, "stars_4_5"},      {4.99, "stars_4_5"}, {5.0, "stars_5"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rating ? std::to_string(*c.rating) : "none");
        const auto image = AdsNative::starRatingImage(c.rating);
        if (!c.image) {
            EXPECT_EQ(image, nullptr);
            continue;
        }
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image, graphics::namedImage(c.image, scale));
    }
    // A rating too low for a picture still leaves the star view visible, just empty.
    auto creative = adstest::fullCreative();
    creative.starRating = 3.4;
    source->fallback = creative;
    const auto adView = load()->nativeAdView;
    EXPECT_FALSE(adView->starRatingView()->isHidden()) << "shown, without a picture";
}

// The two scripted answers come in order: first a full creative, then one with aspect ratio 0.
// Reloading the same AdsNative with ratio 0 keeps the pointer to the first constraint but
// deactivates it. A fresh AdsNative gets a constraint, while one whose only answer has ratio 0
// gets none.
TEST_F(NativeTest, AspectRatioZeroAddsNoConstraintAndKeepsTheOldOneOff) {
    auto flat = adstest::fullCreative();
    flat.mediaAspectRatio = 0;
    source->script(nativeAdUnitIdentifier, adstest::fullCreative());
    source->script(nativeAdUnitIdentifier, flat);
    const auto ads = load();
    const auto first = ads->heightConstraint;
    ASSERT_NE(first, nullptr);
    ads->loadAd();
    settle();
    EXPECT_EQ(ads->heightConstraint, first);
    EXPECT_FALSE(first->isActive());

    auto fresh = load();
    EXPECT_NE(fresh->heightConstraint, nullptr);
    source->fallback = flat;
    auto none = load();
    EXPECT_EQ(none->heightConstraint, nullptr);
}

// Each load adds its own template to the shared container, and the newer one comes last, so it
// draws on top.
TEST_F(NativeTest, TwoLoadsInOneContainerStackTheNewerOnTop) {
    const auto older = load();
    const auto newer = load();
    ASSERT_EQ(container->subviews().size(), 2u);
    EXPECT_EQ(container->subviews()[0], older->nativeAdView);
    EXPECT_EQ(container->subviews()[1], newer->nativeAdView);
}

// With the switch off, loadAd hides the container and makes no fetch beyond those counted before
// it.
TEST_F(NativeTest, SwitchOffHidesTheContainerAndAsksNothing) {
    AdmodConfiguration::shared().setAllowShowAds(false);
    const auto asked = source->fetches.size();
    load();
    EXPECT_TRUE(container->isHidden());
    EXPECT_EQ(source->fetches.size(), asked);
}

// Without a screen, loadAd fetches nothing and reports "initialize Failed" with code 0, leaving
// the container visible.
TEST_F(NativeTest, WithoutAScreenOnlyTheObserverHears) {
    const auto asked = source->fetches.size();
    auto ads = AdsNative::make(nullptr, container, AdViewType::Medium);
    ads->observer = observer;
    ads->loadAd();
    settle();
    EXPECT_EQ(source->fetches.size(), asked);
    EXPECT_EQ(observer->reports, std::vector<std::string>{"** AdsNative initialize Failed! 0"});
    EXPECT_FALSE(container->isHidden());
}

// Screens keep their ad in a field, so the ad holding its screen would keep
// both alive for ever.
TEST_F(NativeTest, TheAdDoesNotKeepItsScreenAlive) {
    auto owner = std::make_shared<ui::ViewController>();
    // The weak pointer shows when the screen is freed.
    std::weak_ptr<ui::ViewController> released = owner;
    auto ads = AdsNative::make(owner, container, AdViewType::Medium);
    // Dropping the only strong reference frees the screen, so AdsNative holds it weakly; loadAd
    // then fails exactly as with no screen.
    owner.reset();
    EXPECT_TRUE(released.expired());
    ads->observer = observer;
    ads->loadAd();
    EXPECT_EQ(observer->reports, std::vector<std::string>{"** AdsNative initialize Failed! 0"});
}

// A no-fill reports the same "initialize Failed" text with code 0 and fades the container over 1
// s. It then hides the container at alpha 0, squashed horizontally to 0.01, where the banner
// squashes vertically instead. A later ad still loads into the container but stays at alpha 0.
TEST_F(NativeTest, AFailureCollapsesTheContainerForGood) {
    source->script(nativeAdUnitIdentifier, adsdk::noFillError());
    load();
    EXPECT_EQ(observer->reports, std::vector<std::string>{"** AdsNative initialize Failed! 0"});
    EXPECT_FALSE(container->isHidden());
    clock.advance(0.5);
    EXPECT_GT(container->presentationAlpha(), 0);
    EXPECT_LT(container->presentationAlpha(), 1);
    clock.advance(0.5);
    EXPECT_TRUE(container->isHidden());
    EXPECT_EQ(container->alpha(), 0);
    EXPECT_EQ(container->transform(), graphics::AffineTransform::scale(0.01, 1));

    // A later ad in the same container stays invisible even when the screen shows it.
    const auto later = load();
    container->setHidden(false);
    EXPECT_NE(later->nativeAdView->nativeAd(), nullptr);
    EXPECT_EQ(container->alpha(), 0);
}

// The impression lands between 0.9 s and 1.2 s and is printed only once, even 5 s later.
TEST_F(NativeTest, AnImpressionAfterOneSecondOnScreenMarksItPresenting) {
    const auto ads = load();
    clock.advance(0.9);
    EXPECT_FALSE(ads->isPresenting);
    clock.advance(0.3);
    EXPECT_TRUE(ads->isPresenting);
    EXPECT_EQ(timesPrinted("** AdsNative nativeAdDidRecordImpression(_:) called"), 1);
    clock.advance(5);
    EXPECT_EQ(timesPrinted("** AdsNative nativeAdDidRecordImpression(_:) called"), 1);
}

// In a hidden container no impression is recorded, so isPresenting stays false.
TEST_F(NativeTest, AHiddenContainerRecordsNoImpression) {
    container->setHidden(true);
    const auto ads = load();
    clock.advance(5);
    EXPECT_FALSE(ads->isPresenting);
}

// With a 4 s video, the end is printed between 3.9 s and 4.1 s.
TEST_F(NativeTest, AVideoReportsItsEnd) {
    auto video = adstest::fullCreative();
    video.videoSeconds = 4;
    source->fallback = video;
    const auto ads = load();
    EXPECT_TRUE(printed("Ad contains a video asset."));
    clock.advance(3.9);
    EXPECT_FALSE(printed("Video playback has ended."));
    clock.advance(0.2);
    EXPECT_TRUE(printed("Video playback has ended."));
}

TEST_F(NativeTest, ATapRecordsAClickAndOpensTheDestination) {
    const auto ads = load();
    ui::Driver driver(window);
    // The call to action takes no touches of its own: the ad view gets the tap.
    const auto& button = *ads->nativeAdView->callToActionView();
    // The tap is at the button's centre in window coordinates. It produces click and will-present
    // reports, then a destination page whose done control starts the dismissal, reported as
    // will-dismiss and, after the transition, did-dismiss.
    driver.tapAt(button.convert(button.bounds().center(), nullptr));
    EXPECT_TRUE(printed("** AdsNative nativeAdDidRecordClick(_:) called"));
    EXPECT_TRUE(printed("** AdsNative nativeAdWillPresentScreen(_:) called"));
    clock.advance(ui::defaultTransitionDuration);
    ASSERT_NE(screen->presentedViewController(), nullptr);
    ASSERT_TRUE(driver.saveScreenshot(adstest::screenshotFolder() / "native-destination.png"));
    ASSERT_TRUE(driver.tap(*driver.viewWithAccessibilityIdentifier("adsdk.destination.done")));
    EXPECT_TRUE(printed("** AdsNative nativeAdWillDismissScreen(_:) called"));
    clock.advance(ui::defaultTransitionDuration);
    EXPECT_TRUE(printed("** AdsNative nativeAdDidDismissScreen(_:) called"));
    EXPECT_EQ(screen->presentedViewController(), nullptr);
}

TEST_F(NativeTest, TheDestinationShowsTheCreativesPictureWhole) {
    // A tall picture, as a full-screen creative with its own headline is.
    auto creative = adstest::fullCreative();
    // A 78 × 169 picture, far taller than wide.
    creative.media = adstest::picture(78, 169, {0.1, 0.6, 0.3, 1});
    source->fallback = creative;
    const auto ads = load();
    ui::Driver driver(window);
    const auto& button = *ads->nativeAdView->callToActionView();
    driver.tapAt(button.convert(button.bounds().center(), nullptr));
    clock.advance(ui::defaultTransitionDuration);
    const auto page = screen->presentedViewController();
    ASSERT_NE(page, nullptr);
    std::shared_ptr<ui::ImageView> shown;
    // Keeps the last image view among the page's direct subviews.
    for (const auto& subview : page->view()->subviews())
        if (auto image = std::dynamic_pointer_cast<ui::ImageView>(subview))
            shown = image;
    ASSERT_NE(shown, nullptr);
    const auto frame = shown->frame();
    // 78/169 is about 0.46, so an uncropped picture keeps that width-to-height ratio on the page.
    EXPECT_NEAR(frame.width() / frame.height(), 78.0 / 169.0, 0.01) << "not cropped";
    EXPECT_NEAR(frame.midX(), page->view()->bounds().midX(), 0.5) << "centred";
    ASSERT_TRUE(driver.saveScreenshot(adstest::screenshotFolder() / "native-destination-tall.png"));
}

// Outside the fixture: its console capture would keep the last words off stderr.
TEST(NativeTemplateDeathTest, AMissingTemplateStopsNamingIt) {
    // The "threadsafe" style runs each death statement in a fresh child process of the test
    // binary.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The real templates are registered first. Each death block then overrides one name, with a
    // view of the wrong kind or with no loader, and expects makeNativeAdView to die with a message
    // naming that type's case. The overrides happen only in the child, so the parent's
    // registrations stay as they were.
    ads::registerAdsNibs();
    EXPECT_DEATH(
        {
            ui::Nib::registerNib("NativeAdViewSmallTemplate", [](const auto&) {
                return std::vector<std::shared_ptr<ui::View>>{std::make_shared<ui::View>()};
            });
            AdsNativeHelper::makeNativeAdView(AdViewType::Small);
        },
        "failed to load nib Small");
    EXPECT_DEATH(
        {
            ui::Nib::registerNib("NativeAdViewFullScreenTemplate", nullptr);
            AdsNativeHelper::makeNativeAdView(AdViewType::FullScreen);
        },
        "failed to load nib FullScreen");
}

// The three templates filled with house ads of the bundle, drawn at scale 2.
TEST_F(NativeTest, HouseAdsInTheThreeTemplates) {
    // Each case makes a slot of its template's height, waits for the house ad to fill it,
    // snapshots the slot at scale 2 and removes it, so the next case starts with an empty screen.
    adsdk::MobileAds::shared().setAdSource(adsdk::makeConfiguredAdSource());
    const struct {
        AdViewType type;
        const char* file;
    } cases[] = {{AdViewType::Small, "native-small.png"},
                 {AdViewType::Medium, "native-medium.png"},
                 {AdViewType::FullScreen, "native-fullscreen.png"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        auto slot = std::make_shared<ui::View>(
            graphics::Rect::make(0, 0, 390, ads::templateHeight(c.type)));
        screen->view()->addSubview(slot);
        const auto ads = AdsNative::make(screen, slot, c.type);
        ads->loadAd();
        // The source answers after a latency and fills the ad off the main turn, hence the clock
        // step followed by runUntil.
        clock.advance(1);
        ASSERT_TRUE(dispatch::RunLoop::main().runUntil(
            [&] { return ads->nativeAdView && ads->nativeAdView->nativeAd(); }));
        window->layoutIfNeeded();
        const auto picture = ui::Renderer::snapshot(*slot, 2);
        ASSERT_NE(picture, nullptr);
        const auto png = graphics::encodePng(*picture);
        ASSERT_TRUE(png);
        ASSERT_TRUE(foundation::writeAtomically(adstest::screenshotFolder() / c.file, png.value()));
        slot->removeFromSuperview();
    }
}

} // namespace
