/*
 * Converts access statuses to and from their names through one table, and decides which statuses
 * allow use of the library.
 */
#include "platform/photos/AuthorizationStatus.h"

#include <array>
#include <utility>

namespace photos {

namespace {

// One table serves both directions, so each name stays paired with its value.
constexpr std::array<std::pair<AuthorizationStatus, std::string_view>, 5> names{{
    {AuthorizationStatus::notDetermined, "notDetermined"},
    {AuthorizationStatus::restricted, "restricted"},
    {AuthorizationStatus::denied, "denied"},
    {AuthorizationStatus::authorized, "authorized"},
    {AuthorizationStatus::limited, "limited"},
}};

} // namespace

bool grantsAccess(AuthorizationStatus status) {
    return status == AuthorizationStatus::authorized || status == AuthorizationStatus::limited;
}

std::string_view authorizationStatusName(AuthorizationStatus status) {
    for (const auto& [value, name] : names) {
        if (value == status)
            return name;
    }
    // This is reached only for a value outside the five listed, such as an integer cast to the
    // enum.
    return "notDetermined";
}

std::optional<AuthorizationStatus> authorizationStatusNamed(std::string_view name) {
    for (const auto& [value, valueName] : names) {
        if (valueName == name)
            return value;
    }
    // Names match exactly and case-sensitively, so "Denied" or "" gives no status.
    return std::nullopt;
}

} // namespace photos
