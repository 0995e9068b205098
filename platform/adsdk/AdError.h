//===- platform/adsdk/AdError.h - Why an ad did not load or show -----------===//
//
// The SDK reports failures as `foundation::Error`s whose kind says what went
// wrong: notFound is "no fill" (the source had no ad for the request),
// network and timedOut are transport failures, corrupt, truncated, empty,
// unsupported and tooLarge are answers the SDK could not use, invalidInput is
// a request or presentation the SDK refused. The message is what the phone
// platform calls the localized description; `adErrorDescription` is the long
// form with the SDK's error domain and a numeric code, for logs.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/foundation/Result.h"

#include <string>

namespace adsdk {

using AdError = foundation::Error;

enum class AdErrorCode {
    internalError = 0,
    noFill = 1,
    networkError = 2,
    timeout = 3,
    invalidResponse = 4,
    invalidRequest = 5,
};

inline constexpr const char* adErrorDomain = "com.velmora.ads";

AdErrorCode adErrorCode(const AdError& error);
// The message: what a person may read.
const std::string& localizedDescription(const AdError& error);
// `Error Domain=com.velmora.ads Code=1 "No ad to show."`
std::string adErrorDescription(const AdError& error);

// The one no-fill error every source answers when it has nothing to show.
AdError noFillError();

} // namespace adsdk
