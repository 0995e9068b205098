/*
 * Covers the in-app review prompt and the desktop address opener. In the review tests,
 * requestReview must present a prompt controller on the screen. There a star enables Submit,
 * Submit logs the rating to the console and closes, and Not Now closes silently. How often the
 * prompt may appear is limited through dates stored under promptDatesKey in user defaults. The
 * opener tests set environment variables and pass a fake launcher. They check which addresses are
 * handed to xdg-open and that the application routes opened addresses through the installed
 * opener.
 */
#include "platform/components/desktop/DesktopURLOpener.h"
#include "platform/components/prompts/StoreReviewController.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/controls/Button.h"
#include "tests/platform/components/ComponentTestSupport.h"
#include "tests/support/ScopedHome.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

using components::ReviewPromptViewController;
using components::StoreReviewController;

// A fresh home (no prompt remembered) and a screen in a key window.
struct StoreReviewTest : componenttest::WindowFixture {
    foundation::testing::ScopedHome home;
    std::shared_ptr<ui::ViewController> screen = std::make_shared<ui::ViewController>();

    StoreReviewTest() {
        // Removing the stored prompt dates makes every test start as if the prompt had never been
        // shown.
        foundation::UserDefaults::standard()->removeObject(StoreReviewController::promptDatesKey);
        screen->view()->setBackgroundColor(graphics::Color::white());
        show(screen);
    }
    ~StoreReviewTest() override { window->setRootViewController(nullptr); }

    std::shared_ptr<ReviewPromptViewController> prompt() const {
        return std::dynamic_pointer_cast<ReviewPromptViewController>(
            screen->presentedViewController());
    }
    // Lays out first so frames are current, then looks the view up by accessibility identifier and
    // falls back to its title. Returns false when neither is found or the tap fails.
    bool tap(std::string_view identifierOrTitle) {
        window->layoutIfNeeded();
        auto view = driver.viewWithAccessibilityIdentifier(identifierOrTitle);
        if (!view)
            view = driver.viewWithTitle(identifierOrTitle);
        return view && driver.tap(*view);
    }
};

TEST_F(StoreReviewTest, APersonRatesWithStarsAndNothingLeavesTheMachine) {
    foundation::ConsoleCapture console;
    StoreReviewController::requestReview();
    // Advances the manual clock by 0.3 s so the presentation finishes before the prompt is
    // inspected.
    clock.advance(0.3);
    ASSERT_NE(prompt(), nullptr);
    EXPECT_NE(driver.viewWithTitle("Enjoying Velmora?"), nullptr);
    auto submit = std::dynamic_pointer_cast<ui::Button>(driver.viewWithTitle("Submit"));
    ASSERT_NE(submit, nullptr);
    // Submit stays disabled until a star is picked.
    EXPECT_FALSE(submit->isEnabled());
    ASSERT_TRUE(tap("StoreReview.Star4"));
    EXPECT_EQ(prompt()->rating(), 4);
    EXPECT_TRUE(submit->isEnabled());
    snap("components-store-review");
    ASSERT_TRUE(tap("Submit"));
    clock.advance(0.3);
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    // Exactly one console line is expected, the local rating message.
    EXPECT_EQ(console.lines(),
              (std::vector<std::string>{"Review prompt: rated 4 of 5 (kept on this machine)"}));
}

TEST_F(StoreReviewTest, NotNowClosesWithoutARating) {
    foundation::ConsoleCapture console;
    StoreReviewController::requestReview();
    clock.advance(0.3);
    ASSERT_TRUE(tap("Not Now"));
    clock.advance(0.3);
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    // Closing without a rating writes nothing to the console.
    EXPECT_TRUE(console.lines().empty());
}

TEST_F(StoreReviewTest, ShowsAtMostThreeTimesAYearAndNeverTwiceAtOnce) {
    StoreReviewController::requestReview();
    clock.advance(0.3);
    const auto first = prompt();
    ASSERT_NE(first, nullptr);
    // A second request while the prompt is up must keep the same prompt rather than present
    // another.
    StoreReviewController::requestReview();
    clock.advance(0.3);
    EXPECT_EQ(prompt(), first);
    first->notNow();
    clock.advance(0.3);
    // Shows the prompt a second and third time. The clock only moves by fractions of a second, so
    // all three showings fall in one period.
    for (int shown = 2; shown <= 3; ++shown) {
        StoreReviewController::requestReview();
        clock.advance(0.3);
        ASSERT_NE(prompt(), nullptr) << shown;
        prompt()->notNow();
        clock.advance(0.3);
    }
    // The fourth request in the same period is refused, so nothing is presented.
    StoreReviewController::requestReview();
    clock.advance(0.3);
    EXPECT_EQ(prompt(), nullptr);
}

// Sets an environment variable for the life of the object.
class ScopedEnvironment {
public:
    // Remembers any earlier value so the destructor can restore it; a null value unsets the
    // variable. Only the name pointer is kept, so the name must outlive the object, as the string
    // literals here do.
    ScopedEnvironment(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name))
            m_old = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnvironment() { m_old ? setenv(m_name, m_old->c_str(), 1) : unsetenv(m_name); }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(DesktopURLOpenerTest, WebAddressesGoToXdgOpenOnlyInADesktopSession) {
    const struct {
        const char* name;
        const char* display;
        const char* address;
        bool launched;
    } cases[] = {
        {"https in X", ":0", "https://example.org/app", true},
        {"http in X", ":0", "http://example.org/", true},
        {"mail in X", ":0", "mailto:someone@example.org", false},
        {"https without a desktop", nullptr, "https://example.org/app", false},
    };
    for (const auto& c : cases) {
        ScopedEnvironment display("DISPLAY", c.display);
        // WAYLAND_DISPLAY is cleared in every case, so only DISPLAY decides whether a desktop
        // session is present.
        ScopedEnvironment wayland("WAYLAND_DISPLAY", nullptr);
        std::vector<std::vector<std::string>> launched;
        const auto url = foundation::Url::parse(c.address);
        ASSERT_TRUE(url) << c.name;
        // The fake launcher records the argument list and reports success without starting
        // anything.
        const bool answer = components::DesktopURLOpener::open(*url, [&](const auto& arguments) {
            launched.push_back(arguments);
            return true;
        });
        EXPECT_EQ(answer, c.launched) << c.name;
        if (c.launched)
            EXPECT_EQ(launched, (std::vector<std::vector<std::string>>{{"xdg-open", c.address}}))
                << c.name;
        else
            EXPECT_TRUE(launched.empty()) << c.name;
    }
}

TEST(DesktopURLOpenerTest, TheApplicationHandsOpenedAddressesOn) {
    ScopedEnvironment display("DISPLAY", ":0");
    foundation::ConsoleCapture console;
    std::vector<std::string> launched;
    components::DesktopURLOpener::install([&](const std::vector<std::string>& arguments) {
        // Element 0 is the program name, as the previous test shows, so element 1 is the address.
        launched.push_back(arguments.at(1));
        return true;
    });
    ui::Application::shared().open(*foundation::Url::parse("https://example.org/store"), {});
    // Clears the application's handler so it stops calling a lambda that refers to this test's
    // local vector.
    ui::Application::shared().setURLHandler({});
    EXPECT_EQ(launched, (std::vector<std::string>{"https://example.org/store"}));
    EXPECT_EQ(console.lines(), (std::vector<std::string>{"Opened https://example.org/store"}));
}

} // namespace
