//===- platform/components/prompts/StoreReviewController.h - The rating prompt -----===//
//
// The platform's review request: a modal dialog over the key window that asks
// the person to rate the application with one to five stars. "Not Now" closes
// it; "Submit" (active once a star is chosen) thanks the person and closes it.
// Nothing is sent anywhere: the rating ends in a console line.
//
// Like the phone's, the request decides itself whether to show: never while a
// prompt is up or when no window can show it, and at most three times in 365
// days (remembered in the user defaults).
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/ui/controllers/ViewController.h"

#include <memory>
#include <string>
#include <vector>

namespace ui {
class Button;
class Label;
} // namespace ui

namespace components {

class StoreReviewController {
public:
    static constexpr int promptsPerYear = 3;
    // The user-defaults key of the dates the prompt was shown.
    static constexpr const char* promptDatesKey = "StoreReviewPromptDates";

    // Shows the prompt over the key window's top controller, when the rules allow.
    static void requestReview();
};

// The dialog itself.
class ReviewPromptViewController final : public ui::ViewController {
public:
    explicit ReviewPromptViewController(std::string applicationName);

    int rating() const { return m_rating; }
    void choose(int stars);
    void submit();
    void notNow();

    void loadView() override;
    void viewDidLayoutSubviews() override;

private:
    std::string m_applicationName;
    int m_rating = 0;
    std::shared_ptr<ui::View> m_card;
    std::shared_ptr<ui::Label> m_title;
    std::shared_ptr<ui::Label> m_message;
    std::vector<std::shared_ptr<ui::Button>> m_stars;
    std::shared_ptr<ui::Button> m_notNow;
    std::shared_ptr<ui::Button> m_submit;
    std::shared_ptr<ui::View> m_rules;
};

} // namespace components
