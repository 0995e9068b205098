/*
 * Opens the side menu after launch and checks each of its rows: rows outside the actions, About,
 * Privacy Policy, Rate (an in-app review prompt, or the store link before system version 13) and
 * Share. MenuTest launches, reveals the menu without animation and waits, so every test starts
 * with the menu open. Its helpers find what the menu presented and unwrap the navigation
 * controller that About and Privacy appear in. The destructor puts the simulated system version
 * back to 17.0 so that tests which lower it do not affect later ones.
 */
#include "app/AboutVC.h"
#include "app/ExtensionBlockerItem.h"
#include "platform/components/prompts/StoreReviewController.h"
#include "platform/ui/controllers/ActivityViewController.h"
#include "platform/ui/views/Label.h"
#include "tests/app/AppTestSupport.h"

namespace {

using apptest::AppFixture;

struct MenuTest : AppFixture {
    MenuTest() {
        launch();
        container()->revealMenu(false);
        wait(0.5);
    }
    ~MenuTest() override { foundation::Device::setSystemVersion("17.0"); }
    // Null when nothing is presented or when the presented controller is of another type.
    template <typename T> std::shared_ptr<T> presentedAs() const {
        return std::dynamic_pointer_cast<T>(presented());
    }
    // The screen at the root of the navigation controller the menu presented.
    template <typename T> std::shared_ptr<T> presentedScreen() const {
        auto navigation = presentedAs<ui::NavigationController>();
        // Returns null rather than reading front() of an empty stack.
        if (!navigation || navigation->viewControllers().empty())
            return nullptr;
        return std::dynamic_pointer_cast<T>(navigation->viewControllers().front());
    }
};

// Every label's text in a view tree, one after another.
std::string textsIn(const ui::View& view) {
    // Walks the tree depth-first, taking a view's own label text before its subviews', each text
    // followed by a newline. A label "A" with a child label "B" gives "A\nB\n".
    std::string texts;
    if (const auto* label = dynamic_cast<const ui::Label*>(&view))
        texts += label->text() + "\n";
    for (const auto& subview : view.subviews())
        texts += textsIn(*subview);
    return texts;
}

TEST_F(MenuTest, TheMenuShowsTheAppNameOnItsGrey) {
    ASSERT_NE(menu()->AppNameLabel(), nullptr);
    EXPECT_EQ(menu()->AppNameLabel()->text(), "Velmora");
    EXPECT_EQ(menu()->view()->backgroundColor(),
              graphics::Color(123 / 255.0, 122 / 255.0, 123 / 255.0, 1));
}

TEST_F(MenuTest, RowsOutsideTheActionsDoNothingAndKeepTheMenuOpen) {
    // Each of rows 0, 1 and 6 is selected directly by index and must present nothing and leave the
    // menu open. The row number is streamed into any failure message.
    for (int row : {0, 1, 6}) {
        menu()->tableViewDidSelectRowAt(row);
        wait(0.5);
        EXPECT_EQ(presented(), nullptr) << row;
        EXPECT_TRUE(container()->isMenuRevealed()) << row;
    }
}

TEST_F(MenuTest, AboutOpensANewAboutScreenEachTimeAndHidesTheMenu) {
    ASSERT_TRUE(tapView("About us"));
    wait(0.5);
    EXPECT_FALSE(container()->isMenuRevealed());
    auto about = presentedScreen<AboutVC>();
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(presented()->modalPresentationStyle(), ui::ModalPresentationStyle::overFullScreen);
    EXPECT_EQ(about->navigationItem()->title(), "About us");
    for (const auto& card : {about->versionView.lock(), about->authorView.lock(),
                             std::static_pointer_cast<ui::View>(about->descriptionView.lock())}) {
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->layer().shadowOpacity(), 1.0);
        EXPECT_EQ(card->layer().shadowRadius(), 5.0);
        EXPECT_EQ(card->layer().shadowOffset(), (graphics::Size{0, 0}));
    }
    EXPECT_NE(driver.viewWithTitle("What it does"), nullptr);
    // Ads are asked for over the network: the page does not promise that nothing leaves.
    const auto description = about->descriptionView.lock();
    const auto said = textsIn(*description);
    // Both checks print the gathered text on failure, so a change in wording shows what the page
    // says now.
    EXPECT_EQ(said.find("Nothing leaves"), std::string::npos) << said;
    EXPECT_NE(said.find("a server on the network"), std::string::npos) << said;
    snap("app-about");

    // The back item, found by its image name, dismisses the whole presented navigation controller.
    ASSERT_TRUE(tapView("General.ArrowLeft"));
    wait(0.5);
    EXPECT_EQ(presented(), nullptr);

    container()->revealMenu(false);
    // Selecting the About row by its index constant after reopening the menu must build a new
    // AboutVC rather than reuse the dismissed one.
    menu()->tableViewDidSelectRowAt(MenuVC::aboutRow);
    wait(0.5);
    auto again = presentedScreen<AboutVC>();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, about);
}

TEST_F(MenuTest, PrivacyOpensThePolicyScreen) {
    ASSERT_TRUE(tapView("Privacy Policy"));
    wait(0.5);
    EXPECT_FALSE(container()->isMenuRevealed());
    auto policy = presentedScreen<PolicyAndTermVC>();
    ASSERT_NE(policy, nullptr);
    EXPECT_EQ(policy->typeOfVC, PolicyAndTermVC::TypeOfVC::Policy);
    EXPECT_EQ(policy->navigationItem()->title(), "Privacy Policy");
}

TEST_F(MenuTest, RateAsksForTheReviewPrompt) {
    // The number of opened URLs is recorded first so the test can show that the review-prompt path
    // opens none.
    const auto openedBefore = ui::Application::shared().openedURLs().size();
    ASSERT_TRUE(tapView("Rate us"));
    wait(0.5);
    EXPECT_FALSE(container()->isMenuRevealed());
    EXPECT_NE(presentedAs<components::ReviewPromptViewController>(), nullptr);
    EXPECT_EQ(ui::Application::shared().openedURLs().size(), openedBefore);
    snap("app-rate");
}

TEST_F(MenuTest, BeforeThirteenRateOpensTheStoreAddress) {
    // Lowering the simulated version switches Rate from the in-app prompt to opening the store
    // link, with nothing presented.
    foundation::Device::setSystemVersion("12.4");
    menu()->tableViewDidSelectRowAt(MenuVC::rateRow);
    wait(0.5);
    EXPECT_FALSE(container()->isMenuRevealed());
    EXPECT_EQ(presented(), nullptr);
    const auto& opened = ui::Application::shared().openedURLs();
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.back().absoluteString(), AppConfiguration::shared().linkToAppStore);
}

TEST_F(MenuTest, ShareOffersTheNameAndLinkButNeverAirDropOrTheReadingList) {
    ASSERT_TRUE(tapView("Share app"));
    wait(0.5);
    EXPECT_FALSE(container()->isMenuRevealed());
    auto sheet = presentedAs<ui::ActivityViewController>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(
        sheet->excludedActivityTypes(),
        (std::vector<ui::ActivityType>{ui::activityType::airDrop,
                                       ui::activityType::addToReadingList, "app.velmora.Velmora"}));
    // The exclusion is also checked against the activities the sheet actually offers.
    for (const auto& activity : sheet->availableActivities()) {
        EXPECT_NE(activity->activityType(), ui::activityType::airDrop);
        EXPECT_NE(activity->activityType(), ui::activityType::addToReadingList);
    }
    // For copying, the sheet gives two items in order: the app name as text, then the store link
    // as a URL.
    const auto items = sheet->itemsFor(ui::activityType::copyToPasteboard);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(std::get<std::string>(items[0]), "Velmora");
    EXPECT_EQ(std::get<foundation::Url>(items[1]).absoluteString(),
              AppConfiguration::shared().linkToAppStore);
    EXPECT_EQ(sheet->subjectFor(ui::activityType::mail), "Velmora");
    snap("app-share");
}

TEST(ExtensionBlockerItemTest, OffersNothingButTheBundleIdentifier) {
    // The sheet is built with no items and no activities, because the item only needs a sheet to
    // be passed to its callbacks.
    ui::ActivityViewController sheet({}, {});
    ExtensionBlockerItem item;
    EXPECT_EQ(std::get<std::string>(item.placeholderItem(sheet)), "");
    EXPECT_FALSE(item.item(sheet, ui::activityType::mail).has_value());
    EXPECT_EQ(item.subject(sheet, ui::activityType::mail), "");
    // The data type identifier is the one non-empty answer, and it is the bundle identifier
    // string.
    EXPECT_EQ(item.dataTypeIdentifier(sheet, ui::activityType::mail), "app.velmora.Velmora");
    EXPECT_EQ(item.thumbnail(sheet, ui::activityType::mail, {60, 60}), nullptr);
}

} // namespace
