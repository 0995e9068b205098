// The real SDL window on a virtual display: the test app is worked with SDL's own
// mouse, key and window events, and what the window shows is read back.
#include "platform/components/picker/ImagePickerController.h"
#include "platform/components/progress/ProgressHUD.h"
#include "platform/dispatch/Queue.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/dispatch/Timer.h"
#include "platform/foundation/DataFiles.h"
#include "platform/foundation/Home.h"
#include "platform/graphics/ImageEncoder.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/Storyboard.h"
#include "platform/ui/app/Window.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/driver/Driver.h"
#include "shell/DesktopWindow.h"
#include "shell/ProgramAssembly.h"
#include "shell/VisibleScreens.h"
#include "tests/ads/AdsTestSupport.h"
#include "tests/shell/ShellTestApp.h"
#include "tests/support/Fixtures.h"
#include "tests/support/ScopedHome.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xutil.h>
#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

class WindowTest : public testing::Test {
protected:
    void SetUp() override {
        auto opened = DesktopWindow::open();
        ASSERT_TRUE(opened) << opened.error().message;
        window = std::move(opened.value());
        ASSERT_TRUE(launch());
        window->draw();
    }
    virtual foundation::Result<void> launch() { return shelltest::launchTestApp(); }
    void TearDown() override {
        if (ui::Application::shared().keyWindow())
            ui::Application::shared().terminate();
        window.reset();
    }

    // Steps the window on the real clock until `condition` holds (at most 5 seconds).
    bool stepUntil(const std::function<bool()>& condition) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            window->step(1.0 / 60);
        }
        window->step(0);
        return true;
    }
    // Steps until `quiet` seconds of real time pass without a frame drawn; false when
    // frames keep coming for five seconds.
    bool stepUntilQuiet(double quiet) {
        using Clock = std::chrono::steady_clock;
        const auto giveUp = Clock::now() + std::chrono::seconds(5);
        auto lastFrame = Clock::now();
        int frames = window->framesDrawn();
        while (Clock::now() - lastFrame < std::chrono::duration<double>(quiet)) {
            if (Clock::now() > giveUp)
                return false;
            window->step(1.0 / 60);
            if (window->framesDrawn() != frames) {
                frames = window->framesDrawn();
                lastFrame = Clock::now();
            }
        }
        return true;
    }
    // Lets transitions end: steps for `seconds` of real time.
    void stepFor(double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end)
            window->step(1.0 / 60);
    }

    SDL_Point pixelsAt(const ui::View& view) const {
        const auto b = view.bounds();
        const auto centre = view.convert(graphics::Point{b.midX(), b.midY()}, nullptr);
        return {int(centre.x * window->scale()), int(centre.y * window->scale())};
    }

    void pushButton(Uint32 type, SDL_Point at) {
        SDL_Event event{};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = at.x;
        event.button.y = at.y;
        event.button.windowID = 1;
        SDL_PushEvent(&event);
    }
    void pushMotion(SDL_Point at) {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.state = SDL_BUTTON_LMASK;
        event.motion.x = at.x;
        event.motion.y = at.y;
        SDL_PushEvent(&event);
    }
    void click(const ui::View& view) {
        pushButton(SDL_MOUSEBUTTONDOWN, pixelsAt(view));
        pushButton(SDL_MOUSEBUTTONUP, pixelsAt(view));
    }
    void pushWindowEvent(SDL_WindowEventID id) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = id;
        SDL_PushEvent(&event);
    }
    // Closes the window as a person does and runs it until its run ends.
    void closeAndRun() {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        window->run();
    }
    void pushDrop(const std::filesystem::path& file) {
        SDL_Event event{};
        event.type = SDL_DROPFILE;
        event.drop.file = SDL_strdup(file.c_str());
        SDL_PushEvent(&event);
    }
    void pushKey(SDL_Keycode key) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = key;
        SDL_PushEvent(&event);
    }

    std::string topScreen() const {
        auto key = ui::Window::keyWindow();
        auto shown = key ? shell::visibleScreenIdentifiers(*key) : std::vector<std::string>{};
        return shown.empty() ? "" : shown.front();
    }

    // The colour of the pixel at a point of the window, read back from the screen.
    std::array<int, 3> colourAt(double x, double y) const {
        auto picture = window->shownPicture();
        const auto& bitmap = *picture->bitmap();
        const auto* pixel = bitmap.row(int(y * window->scale())) + 4 * int(x * window->scale());
        return {pixel[2], pixel[1], pixel[0]};
    }

    void keepScreenshot(const char* name) const {
        auto png = graphics::encodePng(*window->shownPicture());
        ASSERT_TRUE(png);
        ASSERT_TRUE(foundation::writeAtomically(foundation::homeDirectory() / name, png.value()));
        if (const char* keep = std::getenv("VELMORA_KEEP_SCREENSHOTS"))
            std::filesystem::copy_file(foundation::homeDirectory() / name,
                                       std::filesystem::path(keep) / name,
                                       std::filesystem::copy_options::overwrite_existing);
    }

    std::unique_ptr<DesktopWindow> window;
    ui::Driver driver;
};

TEST_F(WindowTest, ClicksThroughHomeToTheEditorAndBackWithTheMouseAndEscape) {
    EXPECT_GE(window->framesDrawn(), 1);
    EXPECT_EQ(topScreen(), "Home");
    EXPECT_EQ(colourAt(200, 600), (std::array<int, 3>{255, 255, 255})) << "home is white";

    click(*driver.viewWithTitle("Open editor"));
    ASSERT_TRUE(stepUntil([&] { return topScreen() == "Editor"; }));
    stepFor(0.6);
    keepScreenshot("window-editor.png");
    // The editor's pale blue, as the window shows it.
    const auto blue = colourAt(200, 600);
    EXPECT_NEAR(blue[0], 235, 2);
    EXPECT_NEAR(blue[1], 242, 2);
    EXPECT_EQ(blue[2], 255);

    // A drag along the slider with the button held.
    auto slider = driver.viewWithAccessibilityIdentifier("strength");
    const auto from = pixelsAt(*slider);
    pushButton(SDL_MOUSEBUTTONDOWN, from);
    for (int step = 1; step <= 5; ++step)
        pushMotion({from.x + step * 20 * window->scale(), from.y});
    pushButton(SDL_MOUSEBUTTONUP, {from.x + 100 * window->scale(), from.y});
    EXPECT_TRUE(stepUntil([&] { return driver.viewWithTitle("Strength 0.50") == nullptr; }));

    pushKey(SDLK_ESCAPE);
    EXPECT_TRUE(stepUntil([&] { return topScreen() == "Home"; }));
}

TEST_F(WindowTest, TheWindowClassIsTheOneTheDesktopEntryNames) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(window->sdlWindow(), &info)) << SDL_GetError();
    if (info.subsystem != SDL_SYSWM_X11)
        GTEST_SKIP() << "not on an X display";
    XClassHint hint{};
    ASSERT_NE(XGetClassHint(info.info.x11.display, info.info.x11.window, &hint), 0);
    const std::string windowClass = hint.res_class ? hint.res_class : "";
    XFree(hint.res_name);
    XFree(hint.res_class);

    const auto entry = foundation::readFile(testsupport::sourceDirectory() / "resources" /
                                            "desktop" / "velmora.desktop");
    ASSERT_TRUE(entry);
    std::string named;
    std::istringstream lines{std::string(entry.value().asStringView())};
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("StartupWMClass="))
            named = line.substr(std::string_view("StartupWMClass=").size());
    EXPECT_EQ(windowClass, named) << "a desktop groups the window under its launcher by this";
    EXPECT_EQ(windowClass, DesktopWindow::windowClass);
}

// cairo draws every frame: showing it needs no GPU driver, whose loading (Mesa's
// with its compiler, on a machine without a GPU) would cost the start more than
// the first frame itself.
TEST_F(WindowTest, FramesReachTheScreenWithoutLoadingAGraphicsDriver) {
    SDL_RendererInfo info{};
    ASSERT_EQ(SDL_GetRendererInfo(SDL_GetRenderer(window->sdlWindow()), &info), 0)
        << SDL_GetError();
    EXPECT_NE(info.flags & SDL_RENDERER_SOFTWARE, 0u) << info.name;
    std::ostringstream maps;
    maps << std::ifstream("/proc/self/maps").rdbuf();
    ASSERT_NE(maps.str().find("libSDL2"), std::string::npos) << "the maps were not read";
    for (const char* driver : {"_dri.so", "libGLX_mesa", "libEGL_mesa", "libLLVM"})
        EXPECT_EQ(maps.str().find(driver), std::string::npos) << driver << " is loaded";
}

TEST_F(WindowTest, TheSceneFollowsFocusAndMinimisingAndClosingEndsTheRun) {
    shelltest::sceneEvents().clear();
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    window->step(0);
    EXPECT_EQ(shelltest::sceneEvents(),
              (std::vector<std::string>{"resign", "active", "resign", "background", "foreground",
                                        "active"}));

    // The display answers showing and focusing the window in its own time, later on
    // a busy machine, and each answer may draw; after them the window rests.
    ASSERT_TRUE(stepUntilQuiet(0.5)) << "frames keep coming with nothing changing";
    const int frames = window->framesDrawn();
    stepFor(0.3);
    EXPECT_EQ(window->framesDrawn(), frames) << "nothing changed, nothing drawn";

    closeAndRun();
    EXPECT_EQ(shelltest::sceneEvents().back(), "disconnect");
    EXPECT_EQ(ui::Application::shared().keyWindow(), nullptr);
}

TEST_F(WindowTest, ClosingLetsASaveInFlightFinishFirst) {
    bool saved = false;
    components::ProgressHUD::show("Saving");
    // A save that needs a moment more, as a photo-library write handed back would.
    dispatch::mainQueue().asyncAfter(0.4, [&saved] {
        saved = true;
        components::ProgressHUD::dismiss();
    });
    window->step(0);
    closeAndRun();
    EXPECT_TRUE(saved);
    EXPECT_EQ(shelltest::sceneEvents().back(), "disconnect");
}

TEST_F(WindowTest, ClosingReleasesTheActivationSocketAtOnce) {
    foundation::testing::ScopedHome home;
    const auto path = home.folder() / "activation.socket";
    auto listener = ActivationListener::listen(path);
    ASSERT_TRUE(listener) << listener.error().message;
    window->listenForActivation(std::move(listener.value()));
    // Work that keeps the closing window waiting a moment, as a save would.
    bool heldWhileClosing = true;
    components::ProgressHUD::show("Saving");
    dispatch::mainQueue().asyncAfter(0.2, [&] {
        heldWhileClosing = std::filesystem::exists(path);
        components::ProgressHUD::dismiss();
    });
    window->step(0);
    closeAndRun();
    EXPECT_FALSE(heldWhileClosing) << "a second start would wait on a closing window";
}

TEST_F(WindowTest, ClosingDoesNotWaitOnARepeatingTimer) {
    // As an ad's impression check under a screen drawn over it keeps looking.
    auto check = dispatch::Timer::scheduledTimer(0.1, true, [](dispatch::Timer&) {});
    window->step(0);
    const auto closing = std::chrono::steady_clock::now();
    closeAndRun();
    const std::chrono::duration<double> waited = std::chrono::steady_clock::now() - closing;
    check->invalidate();
    EXPECT_LT(waited.count(), DesktopWindow::closingPatience / 3)
        << "a repeating timer is never over, so closing must not wait for it";
    EXPECT_EQ(shelltest::sceneEvents().back(), "disconnect");
}

// The program itself in the window: home, the sketch card, the source sheet, a photo
// dropped on the picker, the crop view's Done, and the editor as far as this build
// has one.
class ProgramWindowTest : public WindowTest {
protected:
    // Ads answered on the main queue, so no ad work outlives the test.
    foundation::Result<void> launch() override {
        adsdk::MobileAds::shared().setAdSource(ads);
        return shell::launchVelmora();
    }
    void TearDown() override {
        // What the screens handed to the main queue and their animations end first.
        stepFor(0.5);
        WindowTest::TearDown();
        dispatch::RunLoop::main().runUntil([] { return false; }, 3);
        adstest::AdsFixture::resetSharedState();
        adsdk::MobileAds::shared().setAdSource(nullptr);
        ads->fetches.clear();
    }

    std::shared_ptr<adstest::ScriptedAdSource> ads = std::make_shared<adstest::ScriptedAdSource>();
};

TEST_F(ProgramWindowTest, ClicksFromHomeThroughThePickerAndTheCropViewToTheEditor) {
    EXPECT_EQ(topScreen(), "HomeVC");
    keepScreenshot("window-home.png");
    click(*driver.viewWithAccessibilityIdentifier("Sketch"));
    ASSERT_TRUE(stepUntil([&] { return driver.viewWithTitle("From Library") != nullptr; }));
    stepFor(0.5);
    click(*driver.viewWithTitle("From Library"));
    ASSERT_TRUE(stepUntil([&] {
        return std::dynamic_pointer_cast<components::ImagePickerController>(
                   ui::Window::keyWindow()->topPresentedViewController()) != nullptr;
    }));
    stepFor(0.5);
    pushDrop(testsupport::samplePhoto("chelsea.png"));
    ASSERT_TRUE(stepUntil(
        [&] { return driver.viewWithAccessibilityIdentifier("CropView.Done") != nullptr; }));
    stepFor(0.6);
    keepScreenshot("window-crop.png");
    click(*driver.viewWithAccessibilityIdentifier("CropView.Done"));
    const bool hasEditor =
        ui::Storyboard::named("Main")->instantiateViewController("FilterImageVC") != nullptr;
    if (!hasEditor)
        GTEST_SKIP() << "this build has no sketch editor yet";
    ASSERT_TRUE(stepUntil([&] { return topScreen() == "FilterImageVC"; }));
    stepFor(1.5);
    keepScreenshot("window-editor.png");
    // The editor's picture is on screen: the middle of the window is not the plain ground.
    const auto middle = colourAt(195, 330);
    EXPECT_FALSE(middle[0] == middle[1] && middle[1] == middle[2]) << "a colour photo shows";
}

} // namespace
