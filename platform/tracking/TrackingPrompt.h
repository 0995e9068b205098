//===- platform/tracking/TrackingPrompt.h - Asking the person about tracking ===//
//
// The first time the program asks whether it may track the person across
// other companies' apps and websites, the system shows a prompt; this is the
// seam where that prompt lives, as for the photo and camera prompts
// (platform/photos/PermissionPrompt.h). Requests (TrackingAuthorization.h) call
// the current prompt's ask(); the window shell installs a real modal prompt
// (platform/components/prompts/TrackingAlertPrompt.h) in place of the default.
//
// The default prompt is a ScriptedTrackingPrompt for tests and scripted runs: it
// answers from the environment variable VELMORA_TRACKING_POLICY ("authorized",
// "denied" or "restricted"). Without the variable it answers "authorized", like
// the other scripted prompts; a value that cannot be read is reported on the
// console and answers "authorized" too.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/foundation/Result.h"
#include "platform/tracking/TrackingStatus.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string_view>

namespace tracking {

class TrackingPrompt {
public:
    virtual ~TrackingPrompt() = default;
    // Shows the prompt and calls `answer` exactly once with the person's choice, at
    // once or later, on any thread.
    virtual void ask(std::function<void(TrackingAuthorizationStatus)> answer) = 0;
};

class ScriptedTrackingPrompt final : public TrackingPrompt {
public:
    explicit ScriptedTrackingPrompt(
        TrackingAuthorizationStatus answer = TrackingAuthorizationStatus::authorized);
    // Reads a policy: one answer other than notDetermined.
    static foundation::Result<std::shared_ptr<ScriptedTrackingPrompt>>
    fromPolicy(std::string_view policy);

    void setAnswer(TrackingAuthorizationStatus answer);
    // How many prompts this prompt has shown.
    int timesAsked() const;

    void ask(std::function<void(TrackingAuthorizationStatus)> answer) override;

private:
    mutable std::mutex m_mutex;
    TrackingAuthorizationStatus m_answer;
    int m_timesAsked = 0;
};

// The prompt requests show now.
std::shared_ptr<TrackingPrompt> trackingPrompt();
// Installs `prompt`; nullptr brings back the default one.
void setTrackingPrompt(std::shared_ptr<TrackingPrompt> prompt);

} // namespace tracking
