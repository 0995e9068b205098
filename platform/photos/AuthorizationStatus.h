//===- platform/photos/AuthorizationStatus.h - Photo-library access --------===//
//
// What the person has allowed the program to do with their photo library, as the
// system reports it. `limited` means access to the pictures the person chose.
// The numbering follows the phone platform's enumeration.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <optional>
#include <string_view>

namespace photos {

enum class AuthorizationStatus { notDetermined, restricted, denied, authorized, limited };

// Whether the status lets the program use the library: limited access is access,
// to the pictures the person chose and to what the program adds itself.
bool grantsAccess(AuthorizationStatus status);

// "notDetermined", "restricted", "denied", "authorized", "limited".
std::string_view authorizationStatusName(AuthorizationStatus status);
std::optional<AuthorizationStatus> authorizationStatusNamed(std::string_view name);

} // namespace photos
