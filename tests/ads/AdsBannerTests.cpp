/*
 * Tests how AdsBanner loads a banner into a container view, using the fake ad source and clock
 * from adstest::AdsFixture, and checks what its observer, the console and the container show
 * afterwards. Each test builds the banner with AdsBanner::make, sets the recording observer and
 * calls loadAd, then runs settle so the source's answer and the delegate callbacks arrive before
 * the checks. Animations are stepped by advancing the fixture's clock. The cases cover sizing at
 * creation, the fade-in, failure collapse, the ads switch, a missing banner view, repeated loads
 * and impressions, and one test writes a rendered screenshot of a house banner.
 */
#include "ads/AdUnitIdentifiers.h"
#include "ads/AdsBanner.h"
#include "platform/adsdk/AdSourceConfiguration.h"
#include "platform/graphics/ImageEncoder.h"
#include "platform/ui/layout/LayoutConstraint.h"
#include "platform/ui/rendering/Renderer.h"
#include "tests/ads/AdsTestSupport.h"

namespace {

// Turns each AdsBannerObserver callback into one string in arrival order, so a test can compare
// the whole sequence at once; failure and not-initialised reports append the message and the code,
// separated by spaces.
class RecordingBannerObserver final : public AdsBannerObserver {
public:
    void adsBannerDidReceiveAd() override { reports.push_back("received"); }
    void adsBannerDidFail(const std::string& message, int code) override {
        reports.push_back("failed " + message + " " + std::to_string(code));
    }
    void adsBannerWillDismissScreen() override { reports.push_back("willDismiss"); }
    void adsBannerDidDismissScreen() override { reports.push_back("didDismiss"); }
    void adsBannerNotInitialised(const std::string& message, int code) override {
        reports.push_back("notInitialised " + message + " " + std::to_string(code));
    }
    // Never cleared, so a second load on the same observer appends to the first load's entries.
    std::vector<std::string> reports;
};

// The album grid's banner container along the bottom of the screen.
struct BannerTest : adstest::AdsFixture {
    // The container is 60 high, which is the ad height the tests expect the banner to request.
    std::shared_ptr<ui::View> container =
        std::make_shared<ui::View>(graphics::Rect::make(0, 844 - 34 - 60, 390, 60));
    std::shared_ptr<RecordingBannerObserver> observer = std::make_shared<RecordingBannerObserver>();

    // Ads are switched on and settled before the container joins the screen, so work started by
    // the switch has finished before a test begins.
    BannerTest() {
        AdmodConfiguration::shared().setAllowShowAds(true);
        settle();
        screen->view()->addSubview(container);
    }
    // loadAd only starts the request; settle lets the scripted source answer before the banner is
    // returned for inspection.
    std::shared_ptr<AdsBanner> load() {
        auto banner = AdsBanner::make(screen, container);
        banner->observer = observer;
        banner->loadAd();
        settle();
        return banner;
    }
};

// The ad size takes only the container's height, leaving the width unset, and reads it when make
// runs: resizing the container to height 0 affects only a banner made afterwards.
TEST_F(BannerTest, TheSizeIsTheContainersHeightAtCreation) {
    const auto banner = AdsBanner::make(screen, container);
    EXPECT_FALSE(banner->bannerView->adSize().width.has_value());
    EXPECT_EQ(banner->bannerView->adSize().height, 60);
    EXPECT_EQ(banner->bannerView->bounds().size, (graphics::Size{390, 60}));
    container->setFrame(graphics::Rect::make(0, 0, 390, 0));
    EXPECT_EQ(AdsBanner::make(screen, container)->bannerView->adSize().height, 0);
}

TEST_F(BannerTest, AReceivedBannerSitsAtTheBottomAndFadesIn) {
    const auto banner = load();
    EXPECT_EQ(source->fetches.back().adUnitID, bannerAdUnitIdentifier);
    EXPECT_EQ(source->fetches.back().height, 60);
    EXPECT_TRUE(printed("bannerView bannerViewDidReceiveAd(_:)"));
    ASSERT_EQ(banner->bannerView->superview(), container);
    EXPECT_EQ(observer->reports, std::vector<std::string>{"received"});
    // The model alpha is already 1 while the presentation alpha starts near 0; it is between 0.2
    // and 0.8 at 0.25 s and reaches 1 at 0.5 s.
    EXPECT_EQ(banner->bannerView->alpha(), 1);
    EXPECT_NEAR(banner->bannerView->presentationAlpha(), 0, 0.01);
    clock.advance(0.25);
    EXPECT_GT(banner->bannerView->presentationAlpha(), 0.2);
    EXPECT_LT(banner->bannerView->presentationAlpha(), 0.8);
    clock.advance(0.25);
    EXPECT_EQ(banner->bannerView->presentationAlpha(), 1);
    // After layout the banner fills the container's bounds at its origin, so it is pinned to the
    // container rather than placed in screen coordinates.
    window->layoutIfNeeded();
    EXPECT_EQ(banner->bannerView->frame(), graphics::Rect::make(0, 0, 390, 60));
}

// The configured source answers after a latency and prepares the creative off the main turn, so
// the clock moves 1 s, runUntil waits for the creative, and a further 0.5 s completes the fade
// before the snapshot.
TEST_F(BannerTest, AHouseBannerAtTheBottomOfTheScreen) {
    adsdk::MobileAds::shared().setAdSource(adsdk::makeConfiguredAdSource());
    container->setFrame(graphics::Rect::make(0, 844 - 34 - 50, 390, 50));
    const auto banner = AdsBanner::make(screen, container);
    banner->loadAd();
    clock.advance(1);
    ASSERT_TRUE(dispatch::RunLoop::main().runUntil(
        [&] { return banner->bannerView->creative().has_value(); }));
    clock.advance(0.5);
    window->layoutIfNeeded();
    const auto picture = ui::Renderer::snapshot(*screen->view(), 2);
    const auto png = graphics::encodePng(*picture);
    ASSERT_TRUE(png);
    ASSERT_TRUE(
        foundation::writeAtomically(adstest::screenshotFolder() / "banner.png", png.value()));
}

// Loading into a hidden container unhides it, and the fade still completes within 0.5 s.
TEST_F(BannerTest, ABannerOnAHiddenContainerShowsIt) {
    container->setHidden(true);
    const auto banner = load();
    EXPECT_FALSE(container->isHidden());
    clock.advance(0.5);
    EXPECT_EQ(banner->bannerView->presentationAlpha(), 1);
}

// After a failure the container ends up hidden, at alpha 0, and squashed vertically to 0.01 within
// 1 s. A later successful load unhides it but leaves that alpha and transform, so isPresenting
// stays false even 5 s on.
TEST_F(BannerTest, AFailureCollapsesTheContainerAndALaterBannerStaysInvisible) {
    source->script(bannerAdUnitIdentifier, foundation::Error{foundation::ErrorKind::network,
                                                             "The network connection was lost."});
    load();
    EXPECT_TRUE(printed("bannerView bannerView(_:didFailToReceiveAdWithError:): The network "
                        "connection was lost."));
    EXPECT_EQ(observer->reports,
              std::vector<std::string>{"failed The network connection was lost. 1"});
    clock.advance(1);
    EXPECT_TRUE(container->isHidden());
    EXPECT_EQ(container->alpha(), 0);
    EXPECT_EQ(container->transform(), graphics::AffineTransform::scale(1, 0.01));

    const auto later = load();
    EXPECT_FALSE(container->isHidden());
    EXPECT_EQ(container->alpha(), 0);
    EXPECT_EQ(container->transform(), graphics::AffineTransform::scale(1, 0.01));
    clock.advance(5);
    EXPECT_FALSE(later->isPresenting) << "nothing of it is on screen";
}

// Calling the SDK's load on the same bannerView runs the receive path again: it adds two more
// constraints to the container without removing the earlier ones, and the observer hears
// "received" a second time.
TEST_F(BannerTest, EachFurtherBannerAddsItsTwoConstraintsAgain) {
    const auto banner = load();
    const auto constraints = container->constraints().size();
    banner->bannerView->load(adsdk::Request{});
    settle();
    EXPECT_EQ(container->constraints().size(), constraints + 2);
    EXPECT_EQ(banner->bannerView->superview(), container);
    EXPECT_EQ(observer->reports, (std::vector<std::string>{"received", "received"}));
}

// With the switch off, loadAd hides the container and asks the source nothing; the count is taken
// first so fetches made during fixture setup do not matter.
TEST_F(BannerTest, SwitchOffHidesTheContainerAndAsksNothing) {
    AdmodConfiguration::shared().setAllowShowAds(false);
    const auto asked = source->fetches.size();
    load();
    EXPECT_TRUE(container->isHidden());
    EXPECT_EQ(source->fetches.size(), asked);
}

// With bannerView reset before loadAd, the banner reports notInitialised with a fixed message and
// code 0 instead of fetching.
TEST_F(BannerTest, AMissingBannerViewIsReported) {
    auto banner = AdsBanner::make(screen, container);
    banner->observer = observer;
    banner->bannerView.reset();
    banner->loadAd();
    EXPECT_EQ(observer->reports,
              std::vector<std::string>{"notInitialised ** bannerView initialize Failed! 0"});
}

// The impression lands between 0.9 s and 1.2 s after the load and is printed exactly once.
TEST_F(BannerTest, AnImpressionMarksItPresenting) {
    const auto banner = load();
    clock.advance(0.9);
    EXPECT_FALSE(banner->isPresenting);
    clock.advance(0.3);
    EXPECT_TRUE(banner->isPresenting);
    EXPECT_EQ(timesPrinted("bannerView bannerViewDidRecordImpression(_:)"), 1);
}

} // namespace
