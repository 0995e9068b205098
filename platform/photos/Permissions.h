//===- platform/photos/Permissions.h - Remembered access, and asking for it -===//
//
// The system remembers each answer the person gave, per kind of access, in
// Library/Permissions.json under the home folder, so a later run (and a reopened
// library) sees the same status; until asked, a kind is notDetermined. A file that
// cannot be read counts as nothing remembered and is reported on the console.
//
// requestPermission() asks only when the status is notDetermined: it shows the
// current PermissionPrompt, remembers the answer and hands it on. Requests made
// while a prompt for the same kind is showing wait for that prompt's answer
// instead of showing another. Handlers always run on a global queue, never on the
// caller's thread and never on the main queue, whether or not a prompt was shown.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/photos/AuthorizationStatus.h"
#include "platform/photos/PermissionPrompt.h"

#include <filesystem>
#include <functional>

namespace photos {

std::filesystem::path permissionsFile();

AuthorizationStatus rememberedPermission(PermissionKind kind);
// Remembers `status` for `kind`; what the Settings page does when the person
// changes an access. A status the file cannot take is reported on the console.
void rememberPermission(PermissionKind kind, AuthorizationStatus status);

void requestPermission(PermissionKind kind, std::function<void(AuthorizationStatus)> handler);

} // namespace photos
