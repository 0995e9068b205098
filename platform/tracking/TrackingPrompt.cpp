/*
 * Holds the process-wide prompt that tracking requests ask. The default prompt is made on first
 * use from an environment variable. Also implements the scripted prompt, which answers at once
 * with a stored answer and counts how often it was asked. One mutex guards the installed prompt;
 * each scripted prompt has its own mutex for its answer and count.
 */
#include "platform/tracking/TrackingPrompt.h"

#include "platform/foundation/Console.h"

#include <cstdlib>
#include <string>

namespace tracking {

namespace {

constexpr const char* policyVariable = "VELMORA_TRACKING_POLICY";

std::shared_ptr<TrackingPrompt> defaultPrompt() {
    const char* policy = std::getenv(policyVariable);
    // An unset or empty variable gives a prompt that answers authorized. A value that cannot be
    // read is reported on the console and gives the same.
    if (!policy || !*policy)
        return std::make_shared<ScriptedTrackingPrompt>();
    auto scripted = ScriptedTrackingPrompt::fromPolicy(policy);
    if (scripted)
        return scripted.value();
    foundation::consolePrint(std::string("Tracking: ") + policyVariable +
                             " ignored: " + scripted.error().message);
    return std::make_shared<ScriptedTrackingPrompt>();
}

std::mutex promptMutex;
std::shared_ptr<TrackingPrompt> installedPrompt;

} // namespace

ScriptedTrackingPrompt::ScriptedTrackingPrompt(TrackingAuthorizationStatus answer)
    : m_answer(answer) {
}

foundation::Result<std::shared_ptr<ScriptedTrackingPrompt>>
ScriptedTrackingPrompt::fromPolicy(std::string_view policy) {
    // Spaces and tabs around the name are trimmed, and an all-blank policy becomes the empty name,
    // which matches no status. Names match case-sensitively: " denied\t" reads as denied, while
    // "Denied" fails.
    const auto first = policy.find_first_not_of(" \t");
    const auto last = policy.find_last_not_of(" \t");
    const auto name = first == std::string_view::npos ? std::string_view{}
                                                      : policy.substr(first, last - first + 1);
    const auto answer = trackingStatusNamed(name);
    // notDetermined is refused here too, since a policy must settle the question.
    if (!answer || *answer == TrackingAuthorizationStatus::notDetermined)
        return foundation::Error{foundation::ErrorKind::invalidInput,
                                 "\"" + std::string(name) +
                                     "\" is not an answer (authorized, denied, restricted)"};
    return std::make_shared<ScriptedTrackingPrompt>(*answer);
}

void ScriptedTrackingPrompt::setAnswer(TrackingAuthorizationStatus answer) {
    std::lock_guard lock(m_mutex);
    m_answer = answer;
}

int ScriptedTrackingPrompt::timesAsked() const {
    std::lock_guard lock(m_mutex);
    return m_timesAsked;
}

// The answer is read under the lock, but the callback runs after the lock is released. A callback
// that calls setAnswer() or timesAsked() therefore does not deadlock on the same mutex.
void ScriptedTrackingPrompt::ask(std::function<void(TrackingAuthorizationStatus)> answer) {
    TrackingAuthorizationStatus chosen;
    {
        std::lock_guard lock(m_mutex);
        ++m_timesAsked;
        chosen = m_answer;
    }
    answer(chosen);
}

// The default is made lazily: the environment variable is read at the first request after start,
// or after setTrackingPrompt(nullptr), not at load.
std::shared_ptr<TrackingPrompt> trackingPrompt() {
    std::lock_guard lock(promptMutex);
    if (!installedPrompt)
        installedPrompt = defaultPrompt();
    return installedPrompt;
}

void setTrackingPrompt(std::shared_ptr<TrackingPrompt> prompt) {
    std::lock_guard lock(promptMutex);
    installedPrompt = std::move(prompt);
}

} // namespace tracking
