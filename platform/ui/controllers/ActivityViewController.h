//===- platform/ui/controllers/ActivityViewController.h - The share sheet -===//
//
// The share sheet offers activities for a list of items (pictures, texts,
// addresses, or item sources that answer per activity) and performs the one
// the person picks. Offered, in order: the application's own activities, then
// the system's, then Copy, leaving out the excluded activity types and the
// activities that cannot handle the items. The system's activities are what
// the desktop the program runs on can do (saving to the pictures folder,
// handing a picture to another program, e-mail): the process installs them
// at launch (`setSystemActivities`, see components/DesktopShareActivities.h);
// none are offered until then. Copy puts the items on the general pasteboard
// (Pasteboard.h). The phone's own services (AirDrop, Mail, Facebook, …) keep
// their activity types, for the exclusion lists that name them, but nothing
// offers them here.
//
// Picking an activity (a tap on its row, or `performActivity`) performs it,
// dismisses the sheet, and then calls the completion-with-items handler with
// the activity type and whether it completed; Cancel reports no type and false.
// An activity with a word for the person (where a file went, or why it did
// not) has it shown in an alert once the sheet is gone.
// The sheet is presented like any controller, as a popover (a bottom sheet
// here) whose source view the caller may set.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/foundation/Url.h"
#include "platform/graphics/Image.h"
#include "platform/ui/controllers/ViewController.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace ui {

class ActivityViewController;

using ActivityType = std::string;

namespace activityType {
inline const ActivityType airDrop = "com.apple.UIKit.activity.AirDrop";
inline const ActivityType mail = "com.apple.UIKit.activity.Mail";
inline const ActivityType message = "com.apple.UIKit.activity.Message";
inline const ActivityType addToReadingList = "com.apple.UIKit.activity.AddToReadingList";
inline const ActivityType saveToCameraRoll = "com.apple.UIKit.activity.SaveToCameraRoll";
inline const ActivityType markupAsPDF = "com.apple.UIKit.activity.MarkupAsPDF";
inline const ActivityType postToFacebook = "com.apple.UIKit.activity.PostToFacebook";
inline const ActivityType postToTwitter = "com.apple.UIKit.activity.PostToTwitter";
inline const ActivityType postToFlickr = "com.apple.UIKit.activity.PostToFlickr";
inline const ActivityType postToWeibo = "com.apple.UIKit.activity.PostToWeibo";
inline const ActivityType copyToPasteboard = "com.apple.UIKit.activity.CopyToPasteboard";
inline const ActivityType saveToFiles = "com.apple.DocumentManagerUICore.SaveToFiles";
} // namespace activityType

// An item as an activity receives it.
using SharedItem = std::variant<graphics::ImagePtr, std::string, foundation::Url>;

// Answers for one item, per activity.
class ActivityItemSource {
public:
    virtual ~ActivityItemSource() = default;
    // Stands for the item while the sheet decides what it can offer.
    virtual SharedItem placeholderItem(ActivityViewController&) = 0;
    // The item for the activity; absent leaves it out.
    virtual std::optional<SharedItem> item(ActivityViewController&, const ActivityType&) = 0;
    virtual std::string subject(ActivityViewController&, const ActivityType&) { return {}; }
    virtual std::string dataTypeIdentifier(ActivityViewController&, const ActivityType&) {
        return {};
    }
    virtual graphics::ImagePtr thumbnail(ActivityViewController&, const ActivityType&,
                                         graphics::Size) {
        return nullptr;
    }
};

using ActivityItem = std::variant<graphics::ImagePtr, std::string, foundation::Url,
                                  std::shared_ptr<ActivityItemSource>>;

// One thing the sheet offers. Application activities derive from it.
class Activity {
public:
    virtual ~Activity() = default;
    virtual ActivityType activityType() const = 0;
    virtual std::string title() const = 0;
    virtual bool canPerform(const std::vector<SharedItem>& items) const = 0;
    // Does the work; answers whether it completed. `subject` is the items' subject for
    // this activity (empty without one).
    virtual bool perform(const std::vector<SharedItem>& items, const std::string& subject) = 0;
    // What the person is told after the last perform(); empty for nothing.
    virtual std::string completionMessage() const { return {}; }
};

class ActivityViewController : public ViewController {
public:
    using CompletionWithItemsHandler =
        std::function<void(std::optional<ActivityType> type, bool completed)>;

    ActivityViewController(std::vector<ActivityItem> items,
                           std::vector<std::shared_ptr<Activity>> applicationActivities);

    // The activities of the system the process runs on, offered by every sheet.
    static void setSystemActivities(std::vector<std::shared_ptr<Activity>> activities);
    static const std::vector<std::shared_ptr<Activity>>& systemActivities();

    const std::vector<ActivityItem>& activityItems() const { return m_items; }
    const std::vector<ActivityType>& excludedActivityTypes() const { return m_excluded; }
    void setExcludedActivityTypes(std::vector<ActivityType> types) {
        m_excluded = std::move(types);
    }
    // The subject activities get when no item source answers one (the sheet's
    // value for the key "Subject").
    const std::string& subject() const { return m_subject; }
    void setSubject(std::string subject) { m_subject = std::move(subject); }
    void setCompletionWithItemsHandler(CompletionWithItemsHandler handler) {
        m_completion = std::move(handler);
    }

    // What the sheet offers now (see the file comment).
    std::vector<std::shared_ptr<Activity>> availableActivities();
    // The items as `type` receives them (item sources asked), and their subject.
    std::vector<SharedItem> itemsFor(const ActivityType& type);
    std::string subjectFor(const ActivityType& type);

    // What a tap on the activity's row does; false when it is not offered.
    bool performActivity(const ActivityType& type);
    // What Cancel does.
    void cancel();

    void loadView() override;

private:
    void finish(std::optional<ActivityType> type, bool completed, std::string message = {});

    std::vector<ActivityItem> m_items;
    std::vector<std::shared_ptr<Activity>> m_applicationActivities;
    std::vector<ActivityType> m_excluded;
    std::string m_subject;
    CompletionWithItemsHandler m_completion;
    bool m_finished = false;
};

// The built-in activities, in the order the sheet offers them.
std::vector<std::shared_ptr<Activity>> builtInActivities();

} // namespace ui
