/*
 * Drives a full app launch through the shared AppFixture and checks what launch leaves behind: a
 * side-menu container around a one-screen navigation stack, one scene with the default
 * configuration, the title styling of the navigation bars and what happens when the font or color
 * lookup finds nothing, the ad switch with one interstitial load, and the activation hook. Lookup
 * and hook overrides are set before launch() because launch reads them.
 */
#include "app/AppDelegate.h"
#include "app/SceneDelegate.h"
#include "tests/app/AppTestSupport.h"

namespace {

using apptest::AppFixture;

TEST_F(AppFixture, LaunchBuildsTheSideMenuAroundTheHomeStack) {
    launch();
    ASSERT_NE(container(), nullptr);
    EXPECT_NE(menu(), nullptr);
    ASSERT_NE(navigation(), nullptr);
    ASSERT_EQ(navigation()->viewControllers().size(), 1u);
    EXPECT_NE(home_(), nullptr);
    EXPECT_EQ(home_()->navigationItem()->title(), "Velmora");
    // The menu width is a shared preference set during launch, so it is read from the controller's
    // static preferences rather than from a view.
    EXPECT_EQ(components::SideMenuController::preferences().menuWidth, 250);
}

TEST_F(AppFixture, EveryConnectingSceneGetsTheDefaultConfiguration) {
    launch();
    const auto& scenes = ui::Application::shared().connectedScenes();
    ASSERT_EQ(scenes.size(), 1u);
    EXPECT_EQ(scenes.front()->session()->configuration().name, "Default Configuration");
    EXPECT_EQ(scenes.front()->session()->configuration().role, ui::windowApplicationSessionRole);
    // The scene's delegate must be the app's own SceneDelegate type, not just any delegate.
    EXPECT_NE(std::dynamic_pointer_cast<SceneDelegate>(scenes.front()->delegate()), nullptr);
}

TEST_F(AppFixture, TheDelegatesOwnWindowIsNeverTheKeyWindow) {
    launch();
    auto delegate = std::dynamic_pointer_cast<AppDelegate>(ui::Application::shared().delegate());
    ASSERT_NE(delegate, nullptr);
    ASSERT_NE(delegate->window, nullptr);
    // The app delegate holds a window, but the visible window belongs to the scene: the delegate's
    // window stays non-key and has no root controller.
    EXPECT_FALSE(delegate->window->isKeyWindow());
    EXPECT_EQ(delegate->window->rootViewController(), nullptr);
    const auto& scene = ui::Application::shared().connectedScenes().front();
    EXPECT_EQ(window(), scene->delegate()->window);
}

TEST_F(AppFixture, TheAdsSwitchIsOnAndOneInterstitialLoadsAtLaunch) {
    launch();
    EXPECT_TRUE(AdmodConfiguration::shared().allowShowAds());
    EXPECT_EQ(interstitialLoads(), 1);
    // The home screen appearing and the menu opening load no further interstitial.
    container()->revealMenu(false);
    container()->hideMenu(false);
    wait(1);
    EXPECT_EQ(interstitialLoads(), 1);
}

TEST_F(AppFixture, TitlesUseTheSketchFaceInTheAppGrey) {
    launch();
    const auto& appearance = ui::NavigationBarAppearance::shared();
    ASSERT_TRUE(appearance.titleFont.has_value());
    EXPECT_EQ(*appearance.titleFont, *graphics::Font::named("CabinSketch-Bold", 18));
    EXPECT_EQ(appearance.titleColor, graphics::namedColor("App.Grey"));
    EXPECT_EQ(navigation()->navigationBar()->titleFont(), appearance.titleFont);
}

TEST_F(AppFixture, WithoutTheFontTheBarsKeepTheSystemTitles) {
    // The font lookup now finds nothing; with no font, the shared appearance sets neither a title
    // font nor a title color.
    AppAppearance::lookups().font = [](std::string_view, double) {
        return std::optional<graphics::Font>();
    };
    launch();
    const auto& appearance = ui::NavigationBarAppearance::shared();
    EXPECT_FALSE(appearance.titleFont.has_value());
    EXPECT_FALSE(appearance.titleColor.has_value());
    EXPECT_FALSE(navigation()->navigationBar()->titleFont().has_value());
    // Launch goes on regardless: the home screen is there.
    EXPECT_NE(home_(), nullptr);
}

TEST_F(AppFixture, WithoutTheGreyTitlesAreBlack) {
    // Only the color lookup fails here, so the font still applies and the title color falls back
    // to black.
    AppAppearance::lookups().color = [](std::string_view) {
        return std::optional<graphics::Color>();
    };
    launch();
    const auto& appearance = ui::NavigationBarAppearance::shared();
    EXPECT_EQ(appearance.titleColor, graphics::Color::black());
    EXPECT_EQ(appearance.titleFont, graphics::Font::named("CabinSketch-Bold", 18));
}

TEST_F(AppFixture, EveryActivationRunsTheActivationWorkButConnectingHappensOnce) {
    int activations = 0;
    SceneDelegate::activationWork() = [&](SceneDelegate&) {
        ++activations;
    };
    launch();
    EXPECT_EQ(activations, 1);
    auto& application = ui::Application::shared();
    // Resigning and regaining active runs the hook a second time. A round trip through background
    // and foreground, followed by becomeActive, runs it a third time while the scene count stays
    // at one.
    application.resignActive();
    application.becomeActive();
    EXPECT_EQ(activations, 2);
    application.enterBackground();
    application.enterForeground();
    application.becomeActive();
    EXPECT_EQ(activations, 3);
    EXPECT_EQ(application.connectedScenes().size(), 1u);
    // The hook is static, so it is cleared to keep this lambda, which refers to a local counter,
    // from running in later tests.
    SceneDelegate::activationWork() = nullptr;
}

TEST_F(AppFixture, TheHomeScreenLooksFinished) {
    launch();
    // Waits a second so launch animations have finished before the snapshot.
    wait(1);
    snap("app-home");
}

} // namespace
