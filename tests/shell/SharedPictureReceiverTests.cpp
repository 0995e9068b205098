// The share hand-off in the application: a picture left in the app group's
// defaults opens the share screen on the next activation, and goes from there
// through the crop view into an editor.
#include "app/HomeVC.h"
#include "app/MainStoryboard.h"
#include "app/SceneInputs.h"
#include "app/ShareExtensionEngineVC.h"
#include "app/SharedStorageManager.h"
#include "platform/components/crop/CropViewController.h"
#include "platform/dispatch/ManualClock.h"
#include "platform/graphics/ImageEncoder.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/Storyboard.h"
#include "platform/ui/app/Window.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/driver/Driver.h"
#include "platform/ui/views/ImageView.h"
#include "shell/VisibleScreens.h"
#include "tests/app/AppTestSupport.h"

#include <gtest/gtest.h>

namespace {

foundation::Data pngOf(int width, int height) {
    auto bitmap = graphics::Bitmap::make(width, height, graphics::AlphaInfo::noneSkipFirst);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            auto* pixel = bitmap->row(y) + 4 * x;
            pixel[0] = 200, pixel[1] = std::uint8_t(x * 4), pixel[2] = std::uint8_t(y * 4),
            pixel[3] = 255;
        }
    return graphics::encodePng(*graphics::Image::make(bitmap)).value();
}

// The application as the program puts it together for the hand-off: its storyboard
// with the share screen, and a stand-in for the cartoon editor, which is not part of
// this build.
class SharedPictureReceiverTest : public apptest::AppFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(storage.userDefaults) << "the bundle names an app group";
        storage.userDefaults->removeObject(key);
        auto scenes = apptest::standInScenes({HomeVC::cartoonEditorScene});
        scenes.insert_or_assign(ShareExtensionEngineVC::sceneIdentifier,
                                app::shareExtensionScene());
        ASSERT_TRUE(app::launchApplication(scenes));
        settle();
        navigation = findNavigation();
        ASSERT_TRUE(navigation);
    }
    void TearDown() override { storage.userDefaults->removeObject(key); }

    std::shared_ptr<ui::NavigationController> findNavigation() const {
        for (const auto& controller : shell::visibleControllers(*ui::Window::keyWindow()))
            if (auto found = std::dynamic_pointer_cast<ui::NavigationController>(controller))
                return found;
        return nullptr;
    }
    // The person comes back to the program.
    void reactivate() {
        ui::Application::shared().enterBackground();
        ui::Application::shared().enterForeground();
        driver.advance(1);
    }
    std::vector<std::string> stack() const {
        std::vector<std::string> names;
        for (const auto& controller : navigation->viewControllers())
            names.push_back(controller->storyboardIdentifier());
        return names;
    }
    std::shared_ptr<ShareExtensionEngineVC> shareScreen() const {
        return std::dynamic_pointer_cast<ShareExtensionEngineVC>(navigation->topViewController());
    }

    SharedStorageManager& storage = SharedStorageManager::shared();
    const std::string key = "ShareExtensionDataIdentifier";
    std::shared_ptr<ui::NavigationController> navigation;
};

TEST_F(SharedPictureReceiverTest, ActivationWithAPictureOpensTheShareScreenWhichTakesIt) {
    storage.userDefaults->set(key, pngOf(60, 40));
    reactivate();
    EXPECT_EQ(stack(), (std::vector<std::string>{"HomeVC", "ShareExtensionEngine"}));
    auto screen = shareScreen();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(screen->shareExtensionImage);
    EXPECT_EQ(screen->shareExtensionImage->pixelSize(), (graphics::Size{60, 40}));
    EXPECT_EQ(screen->ShareExtensionDataImageView.lock()->image(), screen->shareExtensionImage);
    EXPECT_FALSE(storage.userDefaults->data(key)) << "taken once shown";
    EXPECT_EQ(screen->navigationItem()->title(), "Velmora");

    // Back, then the next activation finds nothing waiting.
    ASSERT_TRUE(shell::goBack(driver));
    driver.advance(1);
    EXPECT_EQ(stack(), std::vector<std::string>{"HomeVC"});
    reactivate();
    EXPECT_EQ(stack(), std::vector<std::string>{"HomeVC"});
}

TEST_F(SharedPictureReceiverTest, DataThatIsNoPictureStaysAndOpensNothing) {
    const auto text = foundation::Data::fromString("not a picture at all");
    storage.userDefaults->set(key, text);
    reactivate();
    reactivate();
    EXPECT_EQ(stack(), std::vector<std::string>{"HomeVC"});
    EXPECT_EQ(storage.userDefaults->data(key), text);
    EXPECT_FALSE(storage.value(key, 4));
}

TEST_F(SharedPictureReceiverTest, ANewShareReplacesTheOpenShareScreenAndWhatIsAboveIt) {
    storage.userDefaults->set(key, pngOf(20, 20));
    reactivate();
    auto first = shareScreen();
    storage.userDefaults->set(key, pngOf(30, 10));
    reactivate();
    EXPECT_EQ(stack(), (std::vector<std::string>{"HomeVC", "ShareExtensionEngine"}));
    EXPECT_NE(shareScreen(), first);
    EXPECT_EQ(shareScreen()->shareExtensionImage->pixelSize(), (graphics::Size{30, 10}));
}

TEST_F(SharedPictureReceiverTest, TheCartoonButtonCropsAndPushesTheEditorAboveTheShareScreen) {
    storage.userDefaults->set(key, pngOf(80, 60));
    reactivate();
    auto screen = shareScreen();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(driver.tap(*driver.viewWithAccessibilityIdentifier("Art Cartoon")));
    driver.advance(1);
    auto crop = std::dynamic_pointer_cast<components::CropViewController>(
        ui::Window::keyWindow()->topPresentedViewController());
    ASSERT_TRUE(crop) << "the crop view is presented, not pushed";
    EXPECT_EQ(screen->nameVCPush, "ArtCartoonVC");
    ASSERT_TRUE(driver.tap(*driver.viewWithAccessibilityIdentifier("CropView.Done")));
    driver.advance(1);
    EXPECT_FALSE(ui::Window::keyWindow()->rootViewController()->presentedViewController());
    EXPECT_EQ(stack(),
              (std::vector<std::string>{"HomeVC", "ShareExtensionEngine", "ArtCartoonVC"}));
    ASSERT_TRUE(shell::goBack(driver));
    driver.advance(3);
    EXPECT_EQ(stack(), (std::vector<std::string>{"HomeVC", "ShareExtensionEngine"}));
    ASSERT_TRUE(shell::goBack(driver));
    driver.advance(1);
    EXPECT_EQ(stack(), std::vector<std::string>{"HomeVC"});
}

TEST_F(SharedPictureReceiverTest, ButtonsOfAShareScreenWithoutAPictureDoNothing) {
    auto screen = ui::Storyboard::named("Main")->instantiate<ShareExtensionEngineVC>(
        ShareExtensionEngineVC::sceneIdentifier);
    ASSERT_TRUE(screen);
    navigation->pushViewController(screen, false);
    driver.advance(1);
    ASSERT_TRUE(driver.tap(*driver.viewWithAccessibilityIdentifier("Sketch")));
    driver.advance(1);
    EXPECT_FALSE(ui::Window::keyWindow()->rootViewController()->presentedViewController());
    EXPECT_EQ(screen->nameVCPush, "FilterImageVC");
}

TEST_F(SharedPictureReceiverTest, EachKindCodeReadsItsKind) {
    auto& defaults = *storage.userDefaults;
    defaults.set("number", 2.5);
    defaults.set("text", "words");
    defaults.set("flag", true);
    defaults.set("count", 7);
    using Value = SharedStorageManager::Value;
    const struct {
        const char* key;
        std::uint8_t kind;
        std::optional<Value> expected;
    } cases[] = {
        {"number", 1, Value{2.5}},
        {"missing", 1, Value{0.0}},
        {"text", 2, Value{std::string("words")}},
        {"missing", 2, std::nullopt},
        {"number", 2, std::nullopt},
        {"flag", 3, Value{true}},
        {"missing", 3, Value{false}},
        {"count", 9, Value{std::int64_t{7}}},
        {"missing", 0, Value{std::int64_t{0}}},
        {"text", 4, std::nullopt},
        {"missing", 4, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(storage.value(c.key, c.kind), c.expected) << c.key << " as " << int(c.kind);
    for (const char* name : {"number", "text", "flag", "count"})
        defaults.removeObject(name);
}

} // namespace
