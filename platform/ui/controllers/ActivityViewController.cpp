//===- platform/ui/controllers/ActivityViewController.cpp - The share sheet -===//
#include "platform/ui/controllers/ActivityViewController.h"

#include "platform/foundation/SelfPointers.h"
#include "platform/ui/app/Pasteboard.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controllers/AlertController.h"
#include "platform/ui/views/ActionListView.h"

#include <algorithm>

namespace ui {

namespace {

// Copy is appended last by availableActivities, after the application's and the system's
// activities, so it is offered whenever there is at least one placeholder item and its type is not
// excluded.
class CopyActivity : public Activity {
public:
    ActivityType activityType() const override { return activityType::copyToPasteboard; }
    std::string title() const override { return "Copy"; }
    // Any non-empty list qualifies, whatever kinds its items are; with no items (for example when
    // every item source is null) Copy is not offered.
    bool canPerform(const std::vector<SharedItem>& items) const override { return !items.empty(); }
    bool perform(const std::vector<SharedItem>& items, const std::string&) override {
        std::vector<std::string> strings;
        std::vector<graphics::ImagePtr> images;
        std::vector<foundation::Url> urls;
        // Each item goes into one of three lists by its variant alternative; a SharedItem that is
        // neither an image nor a string holds the Url alternative, so the last std::get cannot
        // throw.
        for (const auto& item : items) {
            if (const auto* image = std::get_if<graphics::ImagePtr>(&item))
                images.push_back(*image);
            else if (const auto* text = std::get_if<std::string>(&item))
                strings.push_back(*text);
            else
                urls.push_back(std::get<foundation::Url>(item));
        }
        // Answers true on every call, so the completion handler reports completed whenever Copy
        // runs; CopyActivity has no completion message, so no alert follows it.
        Pasteboard::general().setContents(std::move(strings), std::move(images), std::move(urls));
        return true;
    }
};

// A function-local static shared by every controller in the process; it starts empty, so sheets
// offer no system activities until setSystemActivities runs.
std::vector<std::shared_ptr<Activity>>& systemActivityList() {
    static std::vector<std::shared_ptr<Activity>> activities;
    return activities;
}

} // namespace

void ActivityViewController::setSystemActivities(
    std::vector<std::shared_ptr<Activity>> activities) {
    // Replaces the whole list; existing sheets see the new list the next time availableActivities
    // runs, since it reads this list on each call.
    systemActivityList() = std::move(activities);
}

const std::vector<std::shared_ptr<Activity>>& ActivityViewController::systemActivities() {
    return systemActivityList();
}

ActivityViewController::ActivityViewController(
    std::vector<ActivityItem> items, std::vector<std::shared_ptr<Activity>> applicationActivities)
    : m_items(std::move(items)), m_applicationActivities(std::move(applicationActivities)) {
    // Popover by default; loadView draws the sheet as a bottom sheet.
    setModalPresentationStyle(ModalPresentationStyle::popover);
}

std::vector<SharedItem> ActivityViewController::itemsFor(const ActivityType& type) {
    std::vector<SharedItem> items;
    for (const auto& item : m_items) {
        if (const auto* source = std::get_if<std::shared_ptr<ActivityItemSource>>(&item)) {
            // A null source adds nothing, and a source answering nullopt leaves its item out, so
            // the result can be shorter than m_items; plain items pass through in their original
            // order.
            if (!*source)
                continue;
            if (auto answered = (*source)->item(*this, type))
                items.push_back(std::move(*answered));
        } else if (const auto* image = std::get_if<graphics::ImagePtr>(&item)) {
            items.emplace_back(*image);
        } else if (const auto* text = std::get_if<std::string>(&item)) {
            items.emplace_back(*text);
        } else {
            items.emplace_back(std::get<foundation::Url>(item));
        }
    }
    return items;
}

// The first source, in item order, with a non-empty subject wins; otherwise the controller's own
// subject, which may be empty.
std::string ActivityViewController::subjectFor(const ActivityType& type) {
    for (const auto& item : m_items) {
        if (const auto* source = std::get_if<std::shared_ptr<ActivityItemSource>>(&item)) {
            if (*source) {
                auto subject = (*source)->subject(*this, type);
                if (!subject.empty())
                    return subject;
            }
        }
    }
    return m_subject;
}

std::vector<std::shared_ptr<Activity>> ActivityViewController::availableActivities() {
    // Offering is decided on placeholders because no activity type is known yet; the real items
    // are asked for only in performActivity, through itemsFor.
    std::vector<SharedItem> placeholders;
    for (const auto& item : m_items) {
        if (const auto* source = std::get_if<std::shared_ptr<ActivityItemSource>>(&item)) {
            if (*source)
                placeholders.push_back((*source)->placeholderItem(*this));
        } else if (const auto* image = std::get_if<graphics::ImagePtr>(&item)) {
            placeholders.emplace_back(*image);
        } else if (const auto* text = std::get_if<std::string>(&item)) {
            placeholders.emplace_back(*text);
        } else {
            placeholders.emplace_back(std::get<foundation::Url>(item));
        }
    }
    std::vector<std::shared_ptr<Activity>> offered;
    auto consider = [&](const std::shared_ptr<Activity>& activity) {
        // Null entries and excluded types are dropped before canPerform is asked. Entries are not
        // deduplicated: a type in both the application and system lists is offered twice, and
        // performActivity runs the first, the application's.
        if (!activity || std::find(m_excluded.begin(), m_excluded.end(),
                                   activity->activityType()) != m_excluded.end())
            return;
        if (activity->canPerform(placeholders))
            offered.push_back(activity);
    };
    for (const auto& activity : m_applicationActivities)
        consider(activity);
    for (const auto& activity : systemActivities())
        consider(activity);
    consider(std::make_shared<CopyActivity>());
    return offered;
}

bool ActivityViewController::performActivity(const ActivityType& type) {
    // Once finish has run, any further pick is refused, so the completion handler runs at most
    // once.
    if (m_finished)
        return false;
    // The offered list is rebuilt on each call, so a type excluded after the sheet was drawn is
    // refused even though its row is still shown.
    for (const auto& activity : availableActivities()) {
        if (activity->activityType() != type)
            continue;
        // Items and subject are resolved for this type right before perform, and completionMessage
        // is read after perform returns so it describes this run.
        const bool completed = activity->perform(itemsFor(type), subjectFor(type));
        finish(type, completed, activity->completionMessage());
        return true;
    }
    return false;
}

void ActivityViewController::cancel() {
    if (!m_finished)
        finish(std::nullopt, false);
}

void ActivityViewController::finish(std::optional<ActivityType> type, bool completed,
                                    std::string message) {
    // Set before dismissal starts, so taps arriving during the dismissal animation are ignored.
    m_finished = true;
    // Keeps the controller alive until report runs, since dismissal may release its last other
    // owner; shared_from_this requires the controller to be owned by a shared_ptr.
    auto self = shared_from_this();
    // Read now, before dismissal, so report can still present the alert on it once the sheet is
    // gone.
    auto presenter = presentingViewController();
    auto report = [self, type, completed, presenter, message = std::move(message)] {
        if (auto handler = std::static_pointer_cast<ActivityViewController>(self)->m_completion)
            handler(type, completed);
        // What the person needs to know (where a file went), once the sheet is gone.
        if (presenter && !message.empty() && !presenter->presentedViewController()) {
            // Shown only when the presenter has nothing presented, so a controller the completion
            // handler presented is not covered by this alert.
            auto alert = AlertController::make(std::nullopt, message, AlertControllerStyle::alert);
            alert->addAction(AlertAction::make("OK", AlertActionStyle::defaultStyle, {}));
            presenter->present(alert, true);
        }
    };
    // A sheet that was never presented reports at once, synchronously.
    if (presenter)
        dismiss(true, std::move(report));
    else
        report();
}

void ActivityViewController::loadView() {
    std::vector<ActionListView::Entry> entries;
    // Rows hold only a weak pointer, so the view's entries do not keep their own controller alive.
    const auto weak = foundation::weakSelf(this);
    // Rows are fixed when the view loads; later changes to exclusions or system activities do not
    // change them.
    for (const auto& activity : availableActivities()) {
        entries.push_back({activity->title(), ActionListView::EntryStyle::normal, true,
                           [weak, type = activity->activityType()] {
                               if (auto self = weak.lock())
                                   self->performActivity(type);
                           }});
    }
    // Cancel is always the last row.
    entries.push_back({"Cancel", ActionListView::EntryStyle::cancel, true, [weak] {
                           if (auto self = weak.lock())
                               self->cancel();
                       }});
    auto view = ActionListView::make(ActionListView::Layout::bottomSheet, std::nullopt,
                                     std::nullopt, std::move(entries));
    view->setFrame(Screen::main().bounds());
    setView(view);
}

} // namespace ui
