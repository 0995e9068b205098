//===- platform/photos/PermissionPrompt.h - The system's permission prompt --===//
//
// When the program asks for access the person has not yet granted or refused,
// the system shows a prompt and remembers the answer. This is the seam where that
// prompt lives: requests (Permissions.h) call the current prompt's ask(), and the
// window shell can install a real modal prompt in place of the default.
//
// The default prompt is a ScriptedPermissionPrompt, for tests and scripted runs:
// it answers from a policy instead of a person. Its policy comes from the
// environment variable VELMORA_PERMISSION_POLICY, either one answer for every
// kind ("authorized") or answers by kind ("photoLibrary=limited,camera=denied",
// kinds not named answer "authorized"). Without the variable every prompt is
// answered "authorized"; a policy that cannot be read is reported on the console
// and answers "authorized" too.
//
// An answer is an AuthorizationStatus other than notDetermined: "restricted" plays
// a device whose owner forbids the access. Kinds without limited access (the
// camera) read a "limited" answer as "authorized".
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/foundation/Result.h"
#include "platform/photos/AuthorizationStatus.h"

#include <array>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>

namespace photos {

enum class PermissionKind { photoLibrary, camera };
constexpr std::size_t permissionKindCount = 2;

// "photoLibrary", "camera".
std::string_view permissionKindName(PermissionKind kind);

class PermissionPrompt {
public:
    virtual ~PermissionPrompt() = default;
    // Shows the prompt for `kind` and calls `answer` exactly once with the person's
    // choice, at once or later, on any thread.
    virtual void ask(PermissionKind kind, std::function<void(AuthorizationStatus)> answer) = 0;
};

class ScriptedPermissionPrompt final : public PermissionPrompt {
public:
    explicit ScriptedPermissionPrompt(AuthorizationStatus answer = AuthorizationStatus::authorized);
    // Reads a policy in the form described above.
    static foundation::Result<std::shared_ptr<ScriptedPermissionPrompt>>
    fromPolicy(std::string_view policy);

    void setAnswer(PermissionKind kind, AuthorizationStatus answer);
    AuthorizationStatus answer(PermissionKind kind) const;
    // How many prompts for `kind` this prompt has shown.
    int timesAsked(PermissionKind kind) const;

    void ask(PermissionKind kind, std::function<void(AuthorizationStatus)> answer) override;

private:
    mutable std::mutex m_mutex;
    std::array<AuthorizationStatus, permissionKindCount> m_answers;
    std::array<int, permissionKindCount> m_timesAsked{};
};

// The prompt requests show now.
std::shared_ptr<PermissionPrompt> permissionPrompt();
// Installs `prompt`; nullptr brings back the default one.
void setPermissionPrompt(std::shared_ptr<PermissionPrompt> prompt);

} // namespace photos
