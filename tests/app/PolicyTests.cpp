/*
 * Checks the privacy screen's web view and spinner against pages from a loopback HTTP server: a
 * page that loads and a link followed from it, a missing page, a body that is not HTML, an
 * oversized body, and a request that never answers. It also covers the bundled default page, the
 * screen with no page type, the spinner style on older systems and the coming-soon screen.
 * PolicyTest registers its routes and starts the server in its constructor. open() points the
 * policy address at a route, launches and selects the privacy row.
 */
#include "app/ComingSoonVC.h"
#include "platform/dispatch/RunLoop.h"
#include "tests/app/AppTestSupport.h"
#include "tests/platform/net/LoopbackServer.h"

namespace {

using apptest::AppFixture;

// The policy page links to terms.html by a relative address, so following the link requests
// /terms.html from the same server.
constexpr const char* firstPage = R"(<html><head><title>Policy</title></head><body>
<h1>Privacy Policy</h1><p>Read the <a href="terms.html">terms of use</a> too.</p></body></html>)";
constexpr const char* termsPage =
    "<html><head><title>Terms</title></head><body><h1>Terms</h1><p>Be kind.</p></body></html>";

// The privacy screen as the menu opens it, pointed at a loopback server whose
// "/slow.html" answers only once released.
struct PolicyTest : AppFixture {
    nettest::LoopbackServer server;
    std::vector<bool> spinnerStates;

    PolicyTest() {
        server.server.Get("/policy.html", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(firstPage, "text/html");
        });
        server.server.Get("/terms.html", [this](const httplib::Request&, httplib::Response& res) {
            // Holds this request until release(), which keeps the terms page loading long enough
            // to see the spinner turn.
            server.waitForRelease();
            res.set_content(termsPage, "text/html");
        });
        server.server.Get("/gone.html", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("<h1>Not here</h1>", "text/html");
        });
        server.server.Get("/photo.jpg", [](const httplib::Request&, httplib::Response& res) {
            // Sends 64 filler bytes labeled as an image, a response the web view cannot show as a
            // page.
            res.set_content(std::string(64, '\xff'), "image/jpeg");
        });
        server.server.Get("/never.html", [this](const httplib::Request&, httplib::Response& res) {
            server.waitForRelease();
            res.set_content(termsPage, "text/html");
        });
        server.start();
    }
    // Releases any handler still blocked in waitForRelease, such as the one for /never.html, so
    // the server can stop when the fixture is destroyed.
    ~PolicyTest() override { server.release(); }

    std::shared_ptr<PolicyAndTermVC> open(const std::string& path) {
        // Must come before launch(), since the privacy row opens whatever address is set at that
        // point.
        PolicyAndTermVC::setPolicyAddress(foundation::Url::parse(server.url(path)));
        launch();
        menu()->tableViewDidSelectRowAt(MenuVC::privacyRow);
        wait(0.5);
        auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(presented());
        // Null when the privacy row presented nothing, or presented something other than a
        // navigation controller.
        return navigation ? std::dynamic_pointer_cast<PolicyAndTermVC>(
                                navigation->viewControllers().front())
                          : nullptr;
    }
    bool spinning(const PolicyAndTermVC& screen) const {
        const auto spinner = screen.activityIndicator();
        // Spinning needs the spinner both animating and visible, and stopped needs both off, so a
        // half-updated spinner counts as neither.
        return spinner->isAnimating() && !spinner->isHidden();
    }
    bool stopped(const PolicyAndTermVC& screen) const {
        const auto spinner = screen.activityIndicator();
        return !spinner->isAnimating() && spinner->isHidden();
    }
    // Runs the main queue in real time until loading has ended and been reported.
    bool waitForLoadingEnd(const PolicyAndTermVC& screen) {
        const bool ended =
            dispatch::RunLoop::main().runUntil([&] { return !screen.webView.lock()->isLoading(); });
        settle();
        return ended;
    }
};

TEST_F(PolicyTest, TheSpinnerTurnsWhileAServedPageLoadsAndAgainForAFollowedLink) {
    auto policy = open("/policy.html");
    ASSERT_NE(policy, nullptr);
    // With the system version not lowered, the spinner uses the medium style.
    EXPECT_EQ(policy->activityIndicator()->style(), ui::ActivityIndicatorStyle::medium);
    ASSERT_TRUE(waitForLoadingEnd(*policy));
    EXPECT_TRUE(stopped(*policy));
    auto web = policy->webView.lock();
    EXPECT_EQ(web->title(), "Policy");
    snap("app-privacy-served");

    const auto link = web->frameOfLink("terms");
    ASSERT_TRUE(link.has_value());
    // The link is found on the page by its text and tapped at the center of its frame.
    ASSERT_TRUE(web->followLink(link->center()));
    // The terms page hangs until released: the change is posted, then the spinner turns.
    EXPECT_TRUE(stopped(*policy));
    settle();
    EXPECT_TRUE(spinning(*policy));
    server.release();
    // Releasing lets the blocked terms request answer, after which loading ends and the page title
    // changes.
    ASSERT_TRUE(waitForLoadingEnd(*policy));
    EXPECT_TRUE(stopped(*policy));
    EXPECT_EQ(web->title(), "Terms");
}

struct FailingPage {
    const char* name;
    const char* path;
};

// Names each case by its name field, giving test names such as
// Pages/FailingPageTest.APageThatFailsStopsTheSpinnerAndSaysSo/Missing.
std::string failingName(const ::testing::TestParamInfo<FailingPage>& info) {
    return info.param.name;
}

// Combines the served-page fixture with the parameter interface, so each case gets its own server
// and its own launch.
struct FailingPageTest : PolicyTest, ::testing::WithParamInterface<FailingPage> {};

TEST_P(FailingPageTest, APageThatFailsStopsTheSpinnerAndSaysSo) {
    auto policy = open(GetParam().path);
    ASSERT_NE(policy, nullptr);
    ASSERT_TRUE(waitForLoadingEnd(*policy));
    EXPECT_TRUE(stopped(*policy));
    // Each failure must leave an error message on the web view, not just a stopped spinner.
    EXPECT_TRUE(policy->webView.lock()->errorMessage().has_value());
}

INSTANTIATE_TEST_SUITE_P(Pages, FailingPageTest,
                         ::testing::Values(FailingPage{"Missing", "/gone.html"},
                                           FailingPage{"NotHtml", "/photo.jpg"}),
                         failingName);

TEST_F(PolicyTest, APageOverTheSizeLimitStopsTheSpinner) {
    server.server.Get("/huge.html", [](const httplib::Request&, httplib::Response& res) {
        // 5u << 20 is 5,242,880 bytes of 'x', plus the paragraph tags. The route is added after
        // start() but before open() requests it.
        res.set_content("<p>" + std::string(5u << 20, 'x') + "</p>", "text/html");
    });
    auto policy = open("/huge.html");
    ASSERT_NE(policy, nullptr);
    ASSERT_TRUE(waitForLoadingEnd(*policy));
    EXPECT_TRUE(stopped(*policy));
    EXPECT_TRUE(policy->webView.lock()->errorMessage().has_value());
}

TEST_F(PolicyTest, APageThatNeverAnswersEndsAtTheTimeOut) {
    auto policy = open("/never.html");
    ASSERT_NE(policy, nullptr);
    // The request is held by the server, so after settling the spinner is turning.
    settle();
    EXPECT_TRUE(spinning(*policy));
    // One second short of requestTimeout the request is still pending. Two more seconds take it
    // one second past the limit, when the time-out is reported. With a timeout of 10, the spinner
    // turns at 9 seconds and has stopped at 11.
    wait(PolicyAndTermVC::requestTimeout - 1);
    EXPECT_TRUE(spinning(*policy));
    wait(2);
    settle();
    EXPECT_TRUE(stopped(*policy));
    EXPECT_EQ(policy->webView.lock()->errorMessage(), "The request timed out.");
}

TEST_F(AppFixture, ThePolicyPageComesFromTheBundleByDefault) {
    // The default address is a file URL, so this test needs no server and reads the page from the
    // bundle.
    const auto address = PolicyAndTermVC::policyAddress();
    ASSERT_TRUE(address.has_value());
    EXPECT_EQ(address->scheme(), "file");
    launch();
    menu()->tableViewDidSelectRowAt(MenuVC::privacyRow);
    wait(0.5);
    auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(presented());
    ASSERT_NE(navigation, nullptr);
    auto policy = std::dynamic_pointer_cast<PolicyAndTermVC>(navigation->viewControllers().front());
    ASSERT_TRUE(
        dispatch::RunLoop::main().runUntil([&] { return !policy->webView.lock()->isLoading(); }));
    settle();
    EXPECT_EQ(policy->webView.lock()->title(), "Privacy Policy");
    EXPECT_FALSE(policy->webView.lock()->errorMessage().has_value());
    EXPECT_TRUE(policy->activityIndicator()->isHidden());
    wait(0.5);
    snap("app-privacy");
    ASSERT_TRUE(tapView("General.ArrowLeft"));
    wait(0.5);
    EXPECT_EQ(presented(), nullptr);
}

TEST_F(AppFixture, WithoutAPageTypeThePolicyScreenStaysEmpty) {
    launch();
    // Instantiated straight from the storyboard with no page type set, so loading its view gives
    // no title, no left bar items and no URL.
    auto policy = ui::Storyboard::named("Main")->instantiate<PolicyAndTermVC>("PolicyAndTermVC");
    ASSERT_NE(policy, nullptr);
    policy->loadViewIfNeeded();
    EXPECT_EQ(policy->navigationItem()->title(), "");
    EXPECT_TRUE(policy->navigationItem()->leftBarButtonItems().empty());
    EXPECT_FALSE(policy->webView.lock()->url().has_value());
}

TEST_F(AppFixture, BeforeThirteenTheSpinnerIsGrey) {
    foundation::Device::setSystemVersion("12.4");
    auto policy = std::make_shared<PolicyAndTermVC>();
    auto spinner = std::make_shared<ui::ActivityIndicatorView>();
    // Assigning the spinner styles it by the simulated system version, and below 13 it becomes
    // gray. The version is set back afterwards for later tests.
    policy->setActivityIndicator(spinner);
    EXPECT_EQ(spinner->style(), ui::ActivityIndicatorStyle::gray);
    foundation::Device::setSystemVersion("17.0");
}

TEST_F(AppFixture, TheComingSoonScreenClosesWithItsBackItem) {
    launch();
    auto soon = ui::Storyboard::named("Main")->instantiate<ComingSoonVC>("ComingSoonVC");
    ASSERT_NE(soon, nullptr);
    // Wrapped and presented over full screen from the home screen, the same presentation style the
    // About screen gets from the menu.
    auto navigation = ui::NavigationController::withRoot(soon);
    navigation->setModalPresentationStyle(ui::ModalPresentationStyle::overFullScreen);
    home_()->present(navigation, false);
    wait(0.5);
    EXPECT_EQ(soon->navigationItem()->title(), "");
    snap("app-coming-soon");
    // The back item dismisses the presented navigation controller, leaving nothing presented.
    ASSERT_TRUE(tapView("General.ArrowLeft"));
    wait(0.5);
    EXPECT_EQ(presented(), nullptr);
}

} // namespace
