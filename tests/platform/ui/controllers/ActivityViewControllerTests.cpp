//===- tests/platform/ui/ActivityViewControllerTests.cpp - The share sheet ==//
#include "platform/graphics/ImageRenderer.h"
#include "platform/ui/app/Pasteboard.h"
#include "platform/ui/controllers/ActivityViewController.h"
#include "platform/ui/controllers/AlertController.h"
#include "platform/ui/controllers/Transitioning.h"
#include "tests/platform/ui/controllers/ControllerTestSupport.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

// A 4 × 4 picture filled red, used as an item to share.
graphics::ImagePtr smallPicture() {
    return graphics::ImageRenderer({4, 4}, {1, true}).image([](graphics::GraphicsContext& c) {
        c.fill(graphics::Rect::make(0, 0, 4, 4), graphics::Color{1, 0, 0, 1});
    });
}

// The activities' types, in the order given.
std::vector<ui::ActivityType> types(const std::vector<std::shared_ptr<ui::Activity>>& activities) {
    std::vector<ui::ActivityType> answer;
    for (const auto& a : activities)
        answer.push_back(a->activityType());
    return answer;
}

// An activity of the system that records what it was given and has a word for
// the person.
class RecordingActivity : public ui::Activity {
public:
    explicit RecordingActivity(ui::ActivityType type) : m_type(std::move(type)) {}
    ui::ActivityType activityType() const override { return m_type; }
    // Title and completion message are both built from the type; the message is what the final
    // alert shows.
    std::string title() const override { return "Record " + m_type; }
    bool canPerform(const std::vector<ui::SharedItem>& items) const override {
        // Refuses to run with nothing to share.
        return !items.empty();
    }
    bool perform(const std::vector<ui::SharedItem>& items, const std::string&) override {
        // Adds the item count, so two items shared once give 2.
        performed += static_cast<int>(items.size());
        return true;
    }
    std::string completionMessage() const override { return "Recorded " + m_type; }
    int performed = 0;

private:
    ui::ActivityType m_type;
};

// Installs the system activities for one scope and clears them with an empty list on the way out,
// so later tests see none.
struct SystemActivities {
    explicit SystemActivities(std::vector<std::shared_ptr<ui::Activity>> activities) {
        ui::ActivityViewController::setSystemActivities(std::move(activities));
    }
    ~SystemActivities() { ui::ActivityViewController::setSystemActivities({}); }
};

TEST(ActivityViewController, OffersTheSystemsActivitiesThenCopyAndNoneOfThePhones) {
    auto sheet =
        std::make_shared<ui::ActivityViewController>(std::vector<ui::ActivityItem>{smallPicture()},
                                                     std::vector<std::shared_ptr<ui::Activity>>{});
    EXPECT_EQ(types(sheet->availableActivities()),
              std::vector<ui::ActivityType>{ui::activityType::copyToPasteboard})
        << "the phone's services (AirDrop, Mail, Facebook, ...) are not on this platform";
    // A type that is not offered cannot be performed.
    EXPECT_FALSE(sheet->performActivity(ui::activityType::airDrop));

    const SystemActivities installed({std::make_shared<RecordingActivity>("first"),
                                      std::make_shared<RecordingActivity>("second")});
    // System activities come first, in the order installed, and copy comes last.
    EXPECT_EQ(
        types(sheet->availableActivities()),
        (std::vector<ui::ActivityType>{"first", "second", ui::activityType::copyToPasteboard}));
    // Excluded types are dropped from the list.
    sheet->setExcludedActivityTypes({"first"});
    EXPECT_EQ(types(sheet->availableActivities()),
              (std::vector<ui::ActivityType>{"second", ui::activityType::copyToPasteboard}));
}

TEST(ActivityViewController, ACompletedActivitysWordIsShownOnceTheSheetIsGone) {
    uitest::ControllerFixture f;
    auto root = f.make("Root");
    f.window->setRootViewController(root);
    const auto recording = std::make_shared<RecordingActivity>("record");
    const SystemActivities installed({recording});
    auto sheet = std::make_shared<ui::ActivityViewController>(
        std::vector<ui::ActivityItem>{smallPicture(), std::string("hello")},
        std::vector<std::shared_ptr<ui::Activity>>{});
    std::optional<ui::ActivityType> reported;
    sheet->setCompletionWithItemsHandler([&](std::optional<ui::ActivityType> type, bool completed) {
        EXPECT_TRUE(completed);
        reported = type;
    });
    root->present(sheet, true);
    // Lets the presentation finish before acting on the sheet.
    f.clock.advance(ui::defaultTransitionDuration);
    ASSERT_TRUE(sheet->performActivity("record"));
    // Performing dismisses the sheet; after this transition the handler has run and the alert is
    // presented from the root.
    f.clock.advance(ui::defaultTransitionDuration);
    EXPECT_EQ(reported, "record");
    // Both items, the picture and the string, were handed to the activity.
    EXPECT_EQ(recording->performed, 2);
    auto alert = std::dynamic_pointer_cast<ui::AlertController>(root->presentedViewController());
    ASSERT_NE(alert, nullptr) << "the sheet is gone and the alert says what happened";
    EXPECT_EQ(alert->message(), "Recorded record");
}

class TitledSource : public ui::ActivityItemSource {
public:
    // The placeholder is an empty string.
    ui::SharedItem placeholderItem(ui::ActivityViewController&) override { return std::string(); }
    std::optional<ui::SharedItem> item(ui::ActivityViewController&,
                                       const ui::ActivityType& type) override {
        // Only copying gets an item; any other type gets nullopt and so no items.
        if (type == ui::activityType::copyToPasteboard)
            return std::string("copied text");
        return std::nullopt;
    }
    std::string subject(ui::ActivityViewController&, const ui::ActivityType&) override {
        return "Subject";
    }
};

TEST(ActivityViewController, ItemSourcesAnswerPerActivity) {
    auto sheet = std::make_shared<ui::ActivityViewController>(
        std::vector<ui::ActivityItem>{std::make_shared<TitledSource>()},
        std::vector<std::shared_ptr<ui::Activity>>{});
    // The subject is answered for any type, even one with no items.
    EXPECT_EQ(sheet->subjectFor(ui::activityType::mail), "Subject");
    EXPECT_TRUE(sheet->itemsFor(ui::activityType::mail).empty());
    ASSERT_TRUE(sheet->performActivity(ui::activityType::copyToPasteboard));
    // Copying puts the source's string on the general pasteboard.
    EXPECT_EQ(ui::Pasteboard::general().string(), "copied text");
}

} // namespace
