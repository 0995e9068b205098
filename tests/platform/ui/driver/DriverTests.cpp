//===- tests/platform/ui/DriverTests.cpp - A small app driven end to end ----===//
#include "platform/dispatch/ManualClock.h"
#include "platform/foundation/Home.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/Storyboard.h"
#include "platform/ui/app/Window.h"
#include "platform/ui/controllers/ActivityViewController.h"
#include "platform/ui/controllers/AlertController.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/Transitioning.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/driver/Driver.h"
#include "platform/ui/views/Label.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

// Shared by every test in this file. SetUp clears it before each launch, so a test compares the
// exact list of scene callbacks that launch and later calls produced. SceneRecorder is the only
// writer.
std::vector<std::string> g_sceneEvents;

// The title is also used as the accessibility identifier, so the driver can find the same button
// by title or by identifier. Every button is at x 40 with width 310 and height 44, and y sets its
// row. The returned pointer lets a caller connect the button as an outlet; the parent also keeps
// it as a subview.
std::shared_ptr<ui::Button> addButton(ui::View& parent, const std::string& title, double y,
                                      std::function<void()> action) {
    auto button = std::make_shared<ui::Button>(ui::ButtonType::system);
    button->setTitle(title);
    button->setAccessibilityIdentifier(title);
    button->setFrame(graphics::Rect::make(40, y, 310, 44));
    // The handler ignores the control and the event it is given. The moved-in std::function lives
    // inside the lambda for as long as the control keeps the action.
    button->addAction(ui::touchUpInside,
                      [action = std::move(action)](ui::Control&, const ui::Event*) { action(); });
    parent.addSubview(button);
    return button;
}

// The label sits at y 40 with height 40, so buttons placed at y 120 or lower never overlap it.
void addTitle(ui::View& parent, const std::string& text) {
    auto label = std::make_shared<ui::Label>(text);
    label->setFont(graphics::Font::system(28, graphics::FontWeight::bold));
    label->setFrame(graphics::Rect::make(40, 40, 310, 40));
    parent.addSubview(label);
}

// Each callback appends one fixed word. Tests compare the whole sequence, so both the order and
// the number of the platform's calls matter.
class SceneRecorder : public ui::SceneDelegate {
public:
    void willConnect(ui::WindowScene&, ui::SceneSession&) override {
        g_sceneEvents.push_back("connect");
    }
    void willEnterForeground(ui::WindowScene&) override { g_sceneEvents.push_back("foreground"); }
    void didBecomeActive(ui::WindowScene&) override { g_sceneEvents.push_back("active"); }
    void willResignActive(ui::WindowScene&) override { g_sceneEvents.push_back("resign"); }
    void didEnterBackground(ui::WindowScene&) override { g_sceneEvents.push_back("background"); }
    void didDisconnect(ui::WindowScene&) override { g_sceneEvents.push_back("disconnect"); }
};

// The launched flag is set only by this callback, so the first test can tell the delegate was
// reached during launch.
class AppDelegate : public ui::ApplicationDelegate {
public:
    bool launched = false;
    bool didFinishLaunching(ui::Application&, const ui::LaunchOptions&) override {
        launched = true;
        return true;
    }
};

// Home pushes Details, shows an alert from its bar and a share sheet; Details presents a
// full-screen Modal that closes itself.
void registerTestStoryboard() {
    using ui::Storyboard;
    // Every scene is created as a bare ViewController. The second element of each entry builds its
    // view and wires its actions.
    auto plain = [](Storyboard&) {
        return std::make_shared<ui::ViewController>();
    };
    // Registered as "Main" with "Root" as the initial scene. SetUp's manifest names "Main" and
    // "SceneRecorder", so launch loads these scenes through that scene delegate.
    Storyboard::registerStoryboard(
        "Main", "Root",
        {{"Root",
          {[](Storyboard& sb) {
               // Root wraps Home in a navigation controller. That is why the test finds a
               // NavigationController as the window's root and can push Details onto it.
               return ui::NavigationController::withRoot(sb.instantiateViewController("Home"));
           },
           {}}},
         {"Home",
          {plain,
           [](ui::ViewController& home) {
               home.setTitle("Home");
               auto view = std::make_shared<ui::View>(graphics::Rect::make(0, 0, 390, 844));
               view->setBackgroundColor(graphics::Color::white());
               addTitle(*view, "Velmora test app");
               // The handlers capture a weak pointer because the controller owns the view, which
               // owns the buttons and their handlers. A shared pointer here would form a cycle.
               const std::weak_ptr<ui::ViewController> weak = home.weak_from_this();
               auto open = addButton(*view, "Open details", 120, [weak] {
                   auto self = weak.lock();
                   // Details comes from the same storyboard and is pushed animated. The test
                   // advances by defaultTransitionDuration before it checks that the stack holds
                   // two controllers.
                   self->navigationController()->pushViewController(
                       self->storyboard()->instantiateViewController("Details"), true);
               });
               // Naming the outlet lets driver.viewForOutlet("openButton") reach the button
               // without knowing its title.
               home.connectOutlet("openButton", open);
               addButton(*view, "Share", 180, [weak] {
                   auto sheet = std::make_shared<ui::ActivityViewController>(
                       std::vector<ui::ActivityItem>{std::string("A sketch")},
                       std::vector<std::shared_ptr<ui::Activity>>{});
                   // The test later checks that no view carries this activity's title while the
                   // sheet is shown.
                   sheet->setExcludedActivityTypes({ui::activityType::airDrop});
                   weak.lock()->present(sheet, true);
               });
               // The bar item's handler presents an alert with a single OK action. The test closes
               // the alert through driver.chooseAction("OK").
               auto info = std::make_shared<ui::BarButtonItem>(
                   "Info", ui::BarButtonItem::Style::done, [weak](ui::BarButtonItem&) {
                       auto alert = ui::AlertController::make("Hello", "An alert from the bar",
                                                              ui::AlertControllerStyle::alert);
                       alert->addAction(
                           ui::AlertAction::make("OK", ui::AlertActionStyle::defaultStyle));
                       weak.lock()->present(alert, true);
                   });
               home.navigationItem()->setRightBarButtonItem(info);
               return view;
           }}},
         {"Details",
          {plain,
           [](ui::ViewController& details) {
               details.setTitle("Details");
               auto view = std::make_shared<ui::View>(graphics::Rect::make(0, 0, 390, 844));
               view->setBackgroundColor(graphics::Color{0.9, 0.95, 1, 1});
               addTitle(*view, "Details");
               const std::weak_ptr<ui::ViewController> weak = details.weak_from_this();
               // Modal is presented full screen. The test then expects the Details view to have
               // left the window, so no "Present" button can be found.
               addButton(*view, "Present", 120, [weak] {
                   auto self = weak.lock();
                   auto modal = self->storyboard()->instantiateViewController("Modal");
                   modal->setModalPresentationStyle(ui::ModalPresentationStyle::fullScreen);
                   self->present(modal, true);
               });
               return view;
           }}},
         {"Modal", {plain, [](ui::ViewController& modal) {
                        auto view =
                            std::make_shared<ui::View>(graphics::Rect::make(0, 0, 390, 844));
                        view->setBackgroundColor(graphics::Color{1, 0.9, 0.8, 1});
                        addTitle(*view, "Modal");
                        const std::weak_ptr<ui::ViewController> weak = modal.weak_from_this();
                        // The modal dismisses itself, and the test expects the navigation
                        // controller's presentedViewController to return to null.
                        addButton(*view, "Close", 300, [weak] { weak.lock()->dismiss(true); });
                        return view;
                    }}}});
    // The name must match the manifest's scene configuration, or launch would use a different
    // scene delegate and the event list would differ.
    ui::SceneDelegate::registerClass("SceneRecorder",
                                     [] { return std::make_shared<SceneRecorder>(); });
}

class TestApp : public ::testing::Test {
protected:
    // Registration and clearing come before launch, so the only events recorded are those of
    // launch itself: connect, foreground, active. Because the ASSERT is in SetUp, a failed launch
    // stops the test body from running.
    void SetUp() override {
        registerTestStoryboard();
        g_sceneEvents.clear();
        ui::InfoManifest manifest;
        manifest.sceneConfigurations["Default Configuration"] = {"SceneRecorder", "Main"};
        ASSERT_TRUE(ui::Application::shared().launch(appDelegate, manifest));
    }
    // Terminating here makes each test begin with a fresh launch and fresh scene events.
    void TearDown() override { ui::Application::shared().terminate(); }

    // The screenshot goes to the home directory as uictl-<name>.png, and a failed save fails the
    // test with its message. The copy to the notes directory uses the error_code overloads, so a
    // missing directory or a failed copy neither throws nor fails the test.
    void snap(const std::string& name) {
        const auto path = foundation::homeDirectory() / ("uictl-" + name + ".png");
        auto saved = driver.saveScreenshot(path);
        ASSERT_TRUE(saved.ok()) << saved.error().message;
        std::error_code error;
        if (std::filesystem::is_directory("/work/notes", error))
            std::filesystem::copy_file(path, "/work/notes/uictl-" + name + ".png",
                                       std::filesystem::copy_options::overwrite_existing, error);
    }

    // Declared first, so it is constructed before the delegate and driver and destroyed after
    // them. The tests move time only through advance or runUntilIdle.
    dispatch::ManualClockScope clock;
    std::shared_ptr<AppDelegate> appDelegate = std::make_shared<AppDelegate>();
    ui::Driver driver;
};

TEST_F(TestApp, LaunchesThroughTheDelegatesAndIsDrivenEndToEnd) {
    auto& app = ui::Application::shared();
    EXPECT_TRUE(appDelegate->launched);
    EXPECT_EQ(g_sceneEvents, (std::vector<std::string>{"connect", "foreground", "active"}));
    auto window = app.keyWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window, ui::Window::keyWindow());
    auto navigation =
        std::dynamic_pointer_cast<ui::NavigationController>(window->rootViewController());
    ASSERT_NE(navigation, nullptr);
    EXPECT_EQ(navigation->topViewController()->storyboardIdentifier(), "Home");
    snap("1-home");

    // Push by tapping a button found by its outlet.
    ASSERT_TRUE(driver.tap(*driver.viewForOutlet("openButton")));
    // The push is animated, so the clock is moved by one transition length before the stack is
    // inspected.
    driver.advance(ui::defaultTransitionDuration);
    ASSERT_EQ(navigation->viewControllers().size(), 2u);
    EXPECT_EQ(navigation->topViewController()->storyboardIdentifier(), "Details");
    snap("2-pushed");

    // Present full screen, then close.
    ASSERT_TRUE(driver.tap(*driver.viewWithTitle("Present")));
    driver.advance(ui::defaultTransitionDuration);
    auto modal = navigation->presentedViewController();
    ASSERT_NE(modal, nullptr);
    EXPECT_EQ(modal->storyboardIdentifier(), "Modal");
    // While the modal covers the screen, Details' button is no longer findable in the window.
    EXPECT_FALSE(driver.viewWithTitle("Present")) << "the covered screen left the window";
    snap("3-presented");
    ASSERT_TRUE(driver.tap(*driver.viewWithAccessibilityIdentifier("Close")));
    driver.advance(ui::defaultTransitionDuration);
    EXPECT_EQ(navigation->presentedViewController(), nullptr);

    // Back through the bar's back button.
    ASSERT_TRUE(driver.tap(*driver.viewWithTitle("‹ Home")));
    driver.advance(ui::defaultTransitionDuration);
    ASSERT_EQ(navigation->viewControllers().size(), 1u);

    // An alert from a bar button item; its OK closes it.
    auto info = navigation->topViewController()->navigationItem()->rightBarButtonItem();
    ASSERT_TRUE(driver.tapBarButtonItem(*info));
    driver.advance(ui::defaultTransitionDuration);
    ASSERT_NE(std::dynamic_pointer_cast<ui::AlertController>(navigation->presentedViewController()),
              nullptr);
    snap("4-alert");
    // tap returns false here because the alert covers the Share button.
    EXPECT_FALSE(driver.tap(*driver.viewWithTitle("Share"))) << "the alert covers the screen";
    ASSERT_TRUE(driver.chooseAction("OK"));
    driver.advance(ui::defaultTransitionDuration);
    EXPECT_EQ(navigation->presentedViewController(), nullptr);

    // The share sheet: AirDrop excluded, Copy offered and chosen.
    ASSERT_TRUE(driver.tap(*driver.viewWithTitle("Share")));
    driver.advance(ui::defaultTransitionDuration);
    snap("5-share");
    EXPECT_FALSE(driver.viewWithTitle("AirDrop"));
    // Copy is offered even though the sheet was given no custom activities.
    ASSERT_TRUE(driver.chooseAction("Copy"));
    driver.advance(ui::defaultTransitionDuration);
    EXPECT_EQ(navigation->presentedViewController(), nullptr);

    // The scene moves through its states on request.
    app.enterBackground();
    app.enterForeground();
    EXPECT_EQ(g_sceneEvents, (std::vector<std::string>{"connect", "foreground", "active", "resign",
                                                       "background", "foreground", "active"}));
}

TEST_F(TestApp, HiddenViewsDoNotReceiveTaps) {
    auto button = driver.viewWithTitle("Share");
    ASSERT_NE(button, nullptr);
    button->setHidden(true);
    // A hidden view takes no tap, so the Share sheet is never presented.
    EXPECT_FALSE(driver.tap(*button));
    EXPECT_EQ(driver.window()->rootViewController()->presentedViewController(), nullptr);
}

TEST_F(TestApp, OpensTheSettingsAddress) {
    auto& app = ui::Application::shared();
    auto settings = foundation::Url::parse(ui::Application::openSettingsURLString);
    ASSERT_TRUE(settings);
    EXPECT_TRUE(app.canOpenURL(*settings));
    std::optional<bool> opened;
    // The completion is not called inside open. runUntilIdle drains the queued work, which then
    // sets opened to true.
    app.open(*settings, {}, [&](bool ok) { opened = ok; });
    EXPECT_FALSE(opened) << "answered on a later turn";
    driver.runUntilIdle();
    EXPECT_EQ(opened, true);
    // A scheme the application does not handle is reported as not openable.
    EXPECT_FALSE(app.canOpenURL(*foundation::Url::parse("unknown-scheme:x")));
}

} // namespace
