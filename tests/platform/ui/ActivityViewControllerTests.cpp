//===- tests/platform/ui/ActivityViewControllerTests.cpp - The share sheet ==//
#include "ControllerTestSupport.h"
#include "platform/foundation/Home.h"
#include "platform/graphics/ImageRenderer.h"
#include "platform/ui/app/Pasteboard.h"
#include "platform/ui/controllers/ActivityViewController.h"
#include "platform/ui/controllers/Transitioning.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

// Renders a 4 by 4 image filled with opaque red (1, 0, 0, 1), used as the smallest image item a
// sheet can share.
graphics::ImagePtr smallPicture() {
    return graphics::ImageRenderer({4, 4}, {1, true}).image([](graphics::GraphicsContext& c) {
        c.fill(graphics::Rect::make(0, 0, 4, 4), graphics::Color{1, 0, 0, 1});
    });
}

// Collects the activity types in their given order so tests can search them with std::find.
std::vector<ui::ActivityType> types(const std::vector<std::shared_ptr<ui::Activity>>& activities) {
    std::vector<ui::ActivityType> answer;
    for (const auto& a : activities)
        answer.push_back(a->activityType());
    return answer;
}

// Every type to exclude is first shown to be offered, so its later absence comes from
// setExcludedActivityTypes and not from never being offered. saveToFiles stays offered, and
// performing an excluded type returns false.
TEST(ActivityViewController, ExcludedActivitiesAreNotOffered) {
    auto sheet =
        std::make_shared<ui::ActivityViewController>(std::vector<ui::ActivityItem>{smallPicture()},
                                                     std::vector<std::shared_ptr<ui::Activity>>{});
    const std::vector<ui::ActivityType> excluded = {
        ui::activityType::airDrop,     ui::activityType::postToFacebook,
        ui::activityType::mail,        ui::activityType::message,
        ui::activityType::markupAsPDF, ui::activityType::saveToCameraRoll,
        ui::activityType::postToFlickr};
    const auto before = types(sheet->availableActivities());
    for (const auto& type : excluded)
        EXPECT_NE(std::find(before.begin(), before.end(), type), before.end()) << type;
    sheet->setExcludedActivityTypes(excluded);
    const auto offered = types(sheet->availableActivities());
    for (const auto& type : excluded)
        EXPECT_EQ(std::find(offered.begin(), offered.end(), type), offered.end()) << type;
    EXPECT_NE(std::find(offered.begin(), offered.end(), ui::activityType::saveToFiles),
              offered.end());
    EXPECT_FALSE(sheet->performActivity(ui::activityType::airDrop));
}

// A presented sheet holding an image and a string performs saveToFiles. This writes Image.png and
// Text.txt into the home's Shared subdirectory, reports the type with completed true, and
// dismisses the sheet.
TEST(ActivityViewController, SaveToFilesWritesUnderSharedAndReportsToTheHandler) {
    uitest::ControllerFixture f;
    auto root = f.make("Root");
    f.window->setRootViewController(root);
    auto sheet = std::make_shared<ui::ActivityViewController>(
        std::vector<ui::ActivityItem>{smallPicture(), std::string("hello")},
        std::vector<std::shared_ptr<ui::Activity>>{});
    std::optional<ui::ActivityType> reported;
    sheet->setCompletionWithItemsHandler([&](std::optional<ui::ActivityType> type, bool completed) {
        EXPECT_TRUE(completed);
        reported = type;
    });
    root->present(sheet, true);
    // The clock advances one transition duration after presenting and again after performing, so
    // the presentation and then the dismissal finish before the checks.
    f.clock.advance(ui::defaultTransitionDuration);
    ASSERT_TRUE(sheet->performActivity(ui::activityType::saveToFiles));
    f.clock.advance(ui::defaultTransitionDuration);
    EXPECT_EQ(reported, ui::activityType::saveToFiles);
    const auto shared = foundation::homeSubdirectory("Shared");
    EXPECT_TRUE(std::filesystem::exists(shared / "Image.png"));
    EXPECT_TRUE(std::filesystem::exists(shared / "Text.txt"));
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

// Item source whose placeholder is an empty string. It gives "copied text" only for
// copyToPasteboard, nothing for any other type, and "Subject" as the subject for every type.
class TitledSource : public ui::ActivityItemSource {
public:
    ui::SharedItem placeholderItem(ui::ActivityViewController&) override { return std::string(); }
    std::optional<ui::SharedItem> item(ui::ActivityViewController&,
                                       const ui::ActivityType& type) override {
        if (type == ui::activityType::copyToPasteboard)
            return std::string("copied text");
        return std::nullopt;
    }
    std::string subject(ui::ActivityViewController&, const ui::ActivityType&) override {
        return "Subject";
    }
};

// For mail the source returns nullopt, so itemsFor is empty while subjectFor still returns the
// source's subject. Performing copyToPasteboard puts the source's text on the general pasteboard.
TEST(ActivityViewController, ItemSourcesAnswerPerActivity) {
    auto sheet = std::make_shared<ui::ActivityViewController>(
        std::vector<ui::ActivityItem>{std::make_shared<TitledSource>()},
        std::vector<std::shared_ptr<ui::Activity>>{});
    EXPECT_EQ(sheet->subjectFor(ui::activityType::mail), "Subject");
    EXPECT_TRUE(sheet->itemsFor(ui::activityType::mail).empty());
    ASSERT_TRUE(sheet->performActivity(ui::activityType::copyToPasteboard));
    EXPECT_EQ(ui::Pasteboard::general().string(), "copied text");
}

} // namespace
