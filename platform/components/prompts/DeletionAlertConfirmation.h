//===- platform/components/prompts/DeletionAlertConfirmation.h - Confirming in a window -===//
//
// The confirmation of a deletion a person answers: a modal alert over whatever
// the key window shows, titled "Allow <application> to delete 1 photo?" (or
// "… 3 photos?"), with "Cancel" and the destructive "Delete". The alert is shown
// on the main queue; the choice is handed to the library, which waits for it on
// its own queue. With no key window to show it in, `fallback` answers instead.
//
// Install it with photos::setDeletionConfirmation(); it is always held by a
// shared pointer.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/photos/DeletionConfirmation.h"

#include <memory>
#include <string>

namespace components {

class DeletionAlertConfirmation final
    : public photos::DeletionConfirmation,
      public std::enable_shared_from_this<DeletionAlertConfirmation> {
public:
    DeletionAlertConfirmation(std::string applicationName,
                              std::shared_ptr<photos::DeletionConfirmation> fallback);

    void confirm(int count, std::function<void(bool allowed)> answer) override;

private:
    void present(int count, std::function<void(bool allowed)> answer);

    std::string m_applicationName;
    std::shared_ptr<photos::DeletionConfirmation> m_fallback;
};

} // namespace components
