//===- platform/components/prompts/PermissionAlertPrompt.h - The prompt in a window ===//
//
// The permission prompt a person answers: a modal alert over whatever the key
// window shows, naming the application and what it asks for.
//
//   photo library   "Limit Access…" (limited), "Allow Full Access" (authorized),
//                   "Don't Allow" (denied)
//   camera          "Don't Allow" (denied), "OK" (authorized)
//
// The alert is shown on the main queue; the person's choice is handed on to the
// request, which answers its caller on a system queue. With no key window to
// show it in (a scripted run), the prompt asks `fallback` instead.
//
// Install it with photos::setPermissionPrompt() when the program runs in a window;
// it is always held by a shared pointer.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/photos/PermissionPrompt.h"

#include <memory>
#include <string>

namespace components {

class PermissionAlertPrompt final : public photos::PermissionPrompt,
                                    public std::enable_shared_from_this<PermissionAlertPrompt> {
public:
    PermissionAlertPrompt(std::string applicationName,
                          std::shared_ptr<photos::PermissionPrompt> fallback);

    void ask(photos::PermissionKind kind,
             std::function<void(photos::AuthorizationStatus)> answer) override;

private:
    void present(photos::PermissionKind kind,
                 std::function<void(photos::AuthorizationStatus)> answer);

    std::string m_applicationName;
    std::shared_ptr<photos::PermissionPrompt> m_fallback;
};

} // namespace components
