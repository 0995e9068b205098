/*
 * Remembers the tracking answer in a JSON file under the home's Library folder and coordinates
 * asking for it. One mutex covers every read and write of that file and the list of handlers
 * waiting for a prompt. The first request made while the status is notDetermined queues its
 * handler and asks the installed prompt; later requests only queue. When the prompt answers, the
 * status is written and the queue is swapped out under the lock. Each handler is then dispatched
 * to a global queue outside the lock.
 */
#include "platform/tracking/TrackingAuthorization.h"

#include "platform/dispatch/Queue.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/DataFiles.h"
#include "platform/foundation/Home.h"
#include "platform/foundation/JsonReading.h"

#include <mutex>
#include <string>
#include <vector>

namespace tracking {

namespace {

constexpr std::size_t maximumFileBytes = 16 * 1024;

// Guards the file's read-modify-write and the waiting requests.
std::mutex trackingMutex;
std::vector<std::function<void(TrackingAuthorizationStatus)>> waiting;

// The caller must hold trackingMutex. A missing file answers notDetermined silently. A file that
// is unreadable, is not an object with a string "status", or names an unknown status is reported
// on the console and also answers notDetermined.
TrackingAuthorizationStatus rememberedLocked() {
    const auto file = trackingAuthorizationFile();
    std::error_code ignored;
    if (!std::filesystem::exists(file, ignored))
        return TrackingAuthorizationStatus::notDetermined;
    if (const auto read = foundation::readJsonFile(file, {.maxBytes = maximumFileBytes})) {
        const auto& json = read.value();
        if (json.is_object() && json.contains("status") && json["status"].is_string()) {
            if (auto status = trackingStatusNamed(json["status"].get<std::string>()))
                return *status;
        }
    }
    foundation::consolePrint("Tracking: " + file.string() +
                             " cannot be read; tracking counts as not determined");
    return TrackingAuthorizationStatus::notDetermined;
}

// A failed write is only printed, so the next read answers whatever the file held before.
void rememberLocked(TrackingAuthorizationStatus status) {
    const foundation::Json json = {{"status", std::string(trackingStatusName(status))}};
    const auto written = foundation::writeAtomically(
        trackingAuthorizationFile(),
        foundation::Data::fromString(foundation::printJson(json, 2) + "\n"));
    if (!written)
        foundation::consolePrint("Tracking: cannot remember the answer: " +
                                 written.error().message);
}

// Handlers always run on the user-initiated global queue, even when the status was already known.
// A null handler is skipped there.
void deliver(std::function<void(TrackingAuthorizationStatus)> handler,
             TrackingAuthorizationStatus status) {
    dispatch::globalQueue(dispatch::QoS::userInitiated)
        .async([handler = std::move(handler), status] {
            if (handler)
                handler(status);
        });
}

} // namespace

std::filesystem::path trackingAuthorizationFile() {
    return foundation::homeSubdirectory("Library") / "TrackingAuthorization.json";
}

TrackingAuthorizationStatus trackingAuthorizationStatus() {
    std::lock_guard lock(trackingMutex);
    return rememberedLocked();
}

void setTrackingAuthorizationStatus(TrackingAuthorizationStatus status) {
    std::lock_guard lock(trackingMutex);
    rememberLocked(status);
}

void requestTrackingAuthorization(std::function<void(TrackingAuthorizationStatus)> handler) {
    {
        std::lock_guard lock(trackingMutex);
        const auto status = rememberedLocked();
        if (status != TrackingAuthorizationStatus::notDetermined) {
            deliver(std::move(handler), status);
            return;
        }
        waiting.push_back(std::move(handler));
        // Only the request that found the queue empty asks the prompt: three requests made before
        // the answer give one prompt and three deliveries.
        if (waiting.size() > 1)
            return;
    }
    // The prompt is asked outside the lock because it may answer at once on this thread, and the
    // answer callback takes the lock itself.
    trackingPrompt()->ask([](TrackingAuthorizationStatus answer) {
        // A prompt always settles the question: no answer counts as a refusal.
        const auto status = answer == TrackingAuthorizationStatus::notDetermined
                                ? TrackingAuthorizationStatus::denied
                                : answer;
        std::vector<std::function<void(TrackingAuthorizationStatus)>> handlers;
        {
            std::lock_guard lock(trackingMutex);
            rememberLocked(status);
            // The queue is emptied in the same locked step that writes the status. A request
            // arriving afterwards therefore reads the remembered answer instead of waiting for a
            // prompt that has already ended.
            handlers.swap(waiting);
        }
        for (auto& waitingHandler : handlers)
            deliver(std::move(waitingHandler), status);
    });
}

} // namespace tracking
