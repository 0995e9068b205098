//===- platform/tracking/TrackingStatus.h - May the program track the person =//
//
// What the person has said about being tracked, numbered as the phone
// platform numbers it: not asked yet, forbidden by the device's owner,
// refused, allowed.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <optional>
#include <string_view>

namespace tracking {

enum class TrackingAuthorizationStatus { notDetermined, restricted, denied, authorized };

// "notDetermined", "restricted", "denied", "authorized".
std::string_view trackingStatusName(TrackingAuthorizationStatus status);
std::optional<TrackingAuthorizationStatus> trackingStatusNamed(std::string_view name);

} // namespace tracking
