//===- platform/ui/controllers/ActivityViewController.cpp - The share sheet -===//
#include "platform/ui/controllers/ActivityViewController.h"

#include "platform/foundation/Console.h"
#include "platform/foundation/DataFiles.h"
#include "platform/foundation/Home.h"
#include "platform/graphics/ImageEncoder.h"
#include "platform/ui/app/Pasteboard.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/views/ActionListView.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace ui {

namespace {

bool anyImage(const std::vector<SharedItem>& items) {
    return std::any_of(items.begin(), items.end(), [](const SharedItem& item) {
        return std::holds_alternative<graphics::ImagePtr>(item) &&
               std::get<graphics::ImagePtr>(item);
    });
}

bool anyWebAddress(const std::vector<SharedItem>& items) {
    return std::any_of(items.begin(), items.end(), [](const SharedItem& item) {
        const auto* url = std::get_if<foundation::Url>(&item);
        return url && (url->scheme() == "http" || url->scheme() == "https");
    });
}

// A name under `folder` that nothing uses yet: "Image.png", "Image 2.png", ...
std::filesystem::path freeName(const std::filesystem::path& folder, const std::string& stem,
                               const std::string& extension) {
    std::error_code error;
    for (int n = 1;; ++n) {
        auto candidate =
            folder / (n == 1 ? stem + extension : stem + " " + std::to_string(n) + extension);
        if (!std::filesystem::exists(candidate, error))
            return candidate;
    }
}

class SaveToFilesActivity : public Activity {
public:
    ActivityType activityType() const override { return activityType::saveToFiles; }
    std::string title() const override { return "Save to Files"; }
    bool canPerform(const std::vector<SharedItem>& items) const override { return !items.empty(); }
    bool perform(const std::vector<SharedItem>& items, const std::string&) override {
        const auto folder = foundation::homeSubdirectory("Shared");
        bool allSaved = true;
        for (const auto& item : items) {
            foundation::Result<void> saved;
            if (const auto* image = std::get_if<graphics::ImagePtr>(&item)) {
                auto png = *image ? graphics::encodePng(**image)
                                  : foundation::Result<foundation::Data>(foundation::Error{
                                        foundation::ErrorKind::empty, "no picture"});
                saved = png ? foundation::writeAtomically(freeName(folder, "Image", ".png"),
                                                          png.value())
                            : foundation::Result<void>(foundation::Error{png.error().message});
            } else if (const auto* text = std::get_if<std::string>(&item)) {
                saved = foundation::writeAtomically(freeName(folder, "Text", ".txt"),
                                                    foundation::Data::fromString(*text));
            } else {
                const auto& url = std::get<foundation::Url>(item);
                if (url.isFileURL()) {
                    auto data = foundation::readFile(url.filePath());
                    saved = data ? foundation::writeAtomically(
                                       freeName(folder, url.filePath().stem().string(),
                                                url.filePath().extension().string()),
                                       data.value())
                                 : foundation::Result<void>(data.error());
                } else {
                    saved = foundation::writeAtomically(
                        freeName(folder, "Link", ".txt"),
                        foundation::Data::fromString(url.absoluteString() + "\n"));
                }
            }
            if (!saved) {
                foundation::consolePrint("Save to Files failed: " + saved.error().message);
                allSaved = false;
            }
        }
        return allSaved;
    }
};

class CopyActivity : public Activity {
public:
    ActivityType activityType() const override { return activityType::copyToPasteboard; }
    std::string title() const override { return "Copy"; }
    bool canPerform(const std::vector<SharedItem>& items) const override { return !items.empty(); }
    bool perform(const std::vector<SharedItem>& items, const std::string&) override {
        std::vector<std::string> strings;
        std::vector<graphics::ImagePtr> images;
        std::vector<foundation::Url> urls;
        for (const auto& item : items) {
            if (const auto* image = std::get_if<graphics::ImagePtr>(&item))
                images.push_back(*image);
            else if (const auto* text = std::get_if<std::string>(&item))
                strings.push_back(*text);
            else
                urls.push_back(std::get<foundation::Url>(item));
        }
        Pasteboard::general().setContents(std::move(strings), std::move(images), std::move(urls));
        return true;
    }
};

// A phone service this platform does not have: performing it records what would
// have been sent.
class StandInActivity : public Activity {
public:
    enum class Needs { anything, image, webAddress };
    StandInActivity(ActivityType type, std::string title, Needs needs)
        : m_type(std::move(type)), m_title(std::move(title)), m_needs(needs) {}
    ActivityType activityType() const override { return m_type; }
    std::string title() const override { return m_title; }
    bool canPerform(const std::vector<SharedItem>& items) const override {
        switch (m_needs) {
        case Needs::image:
            return anyImage(items);
        case Needs::webAddress:
            return anyWebAddress(items);
        case Needs::anything:
            break;
        }
        return !items.empty();
    }
    bool perform(const std::vector<SharedItem>& items, const std::string& subject) override {
        foundation::consolePrint("Shared " + std::to_string(items.size()) + " item(s) through " +
                                 m_title +
                                 (subject.empty() ? "" : " with subject \"" + subject + "\""));
        return true;
    }

private:
    ActivityType m_type;
    std::string m_title;
    Needs m_needs;
};

} // namespace

std::vector<std::shared_ptr<Activity>> builtInActivities() {
    using Needs = StandInActivity::Needs;
    return {
        std::make_shared<StandInActivity>(activityType::airDrop, "AirDrop", Needs::anything),
        std::make_shared<StandInActivity>(activityType::message, "Message", Needs::anything),
        std::make_shared<StandInActivity>(activityType::mail, "Mail", Needs::anything),
        std::make_shared<StandInActivity>(activityType::postToFacebook, "Facebook",
                                          Needs::anything),
        std::make_shared<StandInActivity>(activityType::postToTwitter, "Twitter", Needs::anything),
        std::make_shared<StandInActivity>(activityType::postToFlickr, "Flickr", Needs::image),
        std::make_shared<StandInActivity>(activityType::postToWeibo, "Weibo", Needs::anything),
        std::make_shared<CopyActivity>(),
        std::make_shared<StandInActivity>(activityType::addToReadingList, "Add to Reading List",
                                          Needs::webAddress),
        std::make_shared<StandInActivity>(activityType::saveToCameraRoll, "Save Image",
                                          Needs::image),
        std::make_shared<StandInActivity>(activityType::markupAsPDF, "Markup as PDF", Needs::image),
        std::make_shared<SaveToFilesActivity>(),
    };
}

ActivityViewController::ActivityViewController(
    std::vector<ActivityItem> items, std::vector<std::shared_ptr<Activity>> applicationActivities)
    : m_items(std::move(items)), m_applicationActivities(std::move(applicationActivities)) {
    setModalPresentationStyle(ModalPresentationStyle::popover);
}

std::vector<SharedItem> ActivityViewController::itemsFor(const ActivityType& type) {
    std::vector<SharedItem> items;
    for (const auto& item : m_items) {
        if (const auto* source = std::get_if<std::shared_ptr<ActivityItemSource>>(&item)) {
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
        if (!activity || std::find(m_excluded.begin(), m_excluded.end(),
                                   activity->activityType()) != m_excluded.end())
            return;
        if (activity->canPerform(placeholders))
            offered.push_back(activity);
    };
    for (const auto& activity : m_applicationActivities)
        consider(activity);
    for (const auto& activity : builtInActivities())
        consider(activity);
    return offered;
}

bool ActivityViewController::performActivity(const ActivityType& type) {
    if (m_finished)
        return false;
    for (const auto& activity : availableActivities()) {
        if (activity->activityType() != type)
            continue;
        const bool completed = activity->perform(itemsFor(type), subjectFor(type));
        finish(type, completed);
        return true;
    }
    return false;
}

void ActivityViewController::cancel() {
    if (!m_finished)
        finish(std::nullopt, false);
}

void ActivityViewController::finish(std::optional<ActivityType> type, bool completed) {
    m_finished = true;
    auto self = shared_from_this();
    auto report = [self, type, completed] {
        if (auto handler = std::static_pointer_cast<ActivityViewController>(self)->m_completion)
            handler(type, completed);
    };
    if (presentingViewController())
        dismiss(true, report);
    else
        report();
}

void ActivityViewController::loadView() {
    std::vector<ActionListView::Entry> entries;
    const std::weak_ptr<ViewController> weak = weak_from_this();
    for (const auto& activity : availableActivities()) {
        entries.push_back(
            {activity->title(), ActionListView::EntryStyle::normal, true,
             [weak, type = activity->activityType()] {
                 if (auto self = std::static_pointer_cast<ActivityViewController>(weak.lock()))
                     self->performActivity(type);
             }});
    }
    entries.push_back({"Cancel", ActionListView::EntryStyle::cancel, true, [weak] {
                           if (auto self =
                                   std::static_pointer_cast<ActivityViewController>(weak.lock()))
                               self->cancel();
                       }});
    auto view = ActionListView::make(ActionListView::Layout::bottomSheet, std::nullopt,
                                     std::nullopt, std::move(entries));
    view->setFrame(Screen::main().bounds());
    setView(view);
}

} // namespace ui
