//===- platform/components/prompts/TrackingAlertPrompt.h - Tracking prompt in a window //
//
// The tracking prompt a person answers: a modal alert over whatever the key
// window shows,
//
//   "Allow “<application>” to track your activity across other companies’
//    apps and websites?"
//   <the application's usage description>
//   "Ask App Not to Track" (denied)    "Allow" (authorized)
//
// The alert is shown on the main queue; the choice is handed on to the request,
// which answers its caller on a system queue. With no key window to show it in
// (a scripted run), the prompt asks `fallback` instead.
//
// Install it with tracking::setTrackingPrompt() when the program runs in a
// window; it is always held by a shared pointer.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/tracking/TrackingPrompt.h"

#include <memory>
#include <string>

namespace components {

class TrackingAlertPrompt final : public tracking::TrackingPrompt,
                                  public std::enable_shared_from_this<TrackingAlertPrompt> {
public:
    TrackingAlertPrompt(std::string applicationName, std::string usageDescription,
                        std::shared_ptr<tracking::TrackingPrompt> fallback);

    void ask(std::function<void(tracking::TrackingAuthorizationStatus)> answer) override;

    static std::string titleFor(const std::string& applicationName);

private:
    void present(std::function<void(tracking::TrackingAuthorizationStatus)> answer);

    std::string m_applicationName;
    std::string m_usageDescription;
    std::shared_ptr<tracking::TrackingPrompt> m_fallback;
};

} // namespace components
