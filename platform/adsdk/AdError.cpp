/*
 * Maps foundation error kinds onto the SDK's numeric codes and formats errors for logs. The
 * description is the message, returned unchanged.
 */
#include "platform/adsdk/AdError.h"

namespace adsdk {

AdErrorCode adErrorCode(const AdError& error) {
    using foundation::ErrorKind;
    switch (error.kind) {
    case ErrorKind::notFound:
        return AdErrorCode::noFill;
    case ErrorKind::network:
        return AdErrorCode::networkError;
    case ErrorKind::timedOut:
        return AdErrorCode::timeout;
    case ErrorKind::corrupt:
    case ErrorKind::truncated:
    case ErrorKind::empty:
    case ErrorKind::unsupported:
    case ErrorKind::tooLarge:
        return AdErrorCode::invalidResponse;
    case ErrorKind::invalidInput:
        return AdErrorCode::invalidRequest;
    // Any kind not listed above reports as internalError, code 0.
    default:
        return AdErrorCode::internalError;
    }
}

const std::string& localizedDescription(const AdError& error) {
    return error.message;
}

std::string adErrorDescription(const AdError& error) {
    // For noFillError this gives Code=1, followed by the message "Request Error: No ad to show."
    // in quotes.
    return std::string("Error Domain=") + adErrorDomain +
           " Code=" + std::to_string(static_cast<int>(adErrorCode(error))) + " \"" + error.message +
           "\"";
}

AdError noFillError() {
    return {foundation::ErrorKind::notFound, "Request Error: No ad to show."};
}

} // namespace adsdk
