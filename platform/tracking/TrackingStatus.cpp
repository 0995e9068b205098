/*
 * Converts tracking statuses to and from their names by a linear search of one four-entry table,
 * so both directions agree. Name lookup is case-sensitive, and an unknown name answers nullopt.
 */
#include "platform/tracking/TrackingStatus.h"

#include <array>
#include <utility>

namespace tracking {

namespace {

constexpr std::array<std::pair<TrackingAuthorizationStatus, std::string_view>, 4> names{{
    {TrackingAuthorizationStatus::notDetermined, "notDetermined"},
    {TrackingAuthorizationStatus::restricted, "restricted"},
    {TrackingAuthorizationStatus::denied, "denied"},
    {TrackingAuthorizationStatus::authorized, "authorized"},
}};

} // namespace

std::string_view trackingStatusName(TrackingAuthorizationStatus status) {
    for (const auto& [value, name] : names) {
        if (value == status)
            return name;
    }
    // Reached only for a value outside the four enumerators, such as one cast from an integer.
    return "notDetermined";
}

std::optional<TrackingAuthorizationStatus> trackingStatusNamed(std::string_view name) {
    for (const auto& [value, known] : names) {
        if (known == name)
            return value;
    }
    return std::nullopt;
}

} // namespace tracking
