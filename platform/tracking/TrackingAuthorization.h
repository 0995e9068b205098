//===- platform/tracking/TrackingAuthorization.h - Asking to track, once ----===//
//
// The tracking manager. The person's answer is remembered in
// Library/TrackingAuthorization.json under the home folder, so later runs see
// it; until asked the status is notDetermined. A file that cannot be read
// counts as nothing remembered and is reported on the console.
//
// requestTrackingAuthorization() shows the current TrackingPrompt only while
// the status is notDetermined, remembers the answer and hands it on; requests
// made while the prompt is showing wait for its answer instead of showing
// another. The handler runs on a global queue, never on the caller's thread,
// whether or not a prompt was shown.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/tracking/TrackingPrompt.h"
#include "platform/tracking/TrackingStatus.h"

#include <filesystem>
#include <functional>

namespace tracking {

std::filesystem::path trackingAuthorizationFile();

TrackingAuthorizationStatus trackingAuthorizationStatus();

void requestTrackingAuthorization(std::function<void(TrackingAuthorizationStatus)> handler);

// The Settings page: the person changes the answer.
void setTrackingAuthorizationStatus(TrackingAuthorizationStatus status);

} // namespace tracking
