//===- platform/photos/DeletionConfirmation.h - Asking before photos go ----===//
//
// A program may ask the library to delete photos, but the photos are the
// person's: before a change that deletes assets is carried out, the system asks
// the person to confirm, naming how many photos would go ("Allow Velmora to
// delete 1 photo?", Delete / Cancel). Cancel keeps them, and the change fails as
// a whole with a `cancelled` error. Assets that no longer exist are not counted;
// a change that deletes only those is not confirmed (it fails as it would).
//
// This is the seam where that confirmation lives. The program installs one shown
// in its key window when it starts, in a window run and a tour alike
// (components/DeletionAlertConfirmation.h): a person answers it, or the UI test
// driver in scripted runs and tests.
// Without one installed, a ScriptedDeletionConfirmation answers; it allows by
// default, for processes that have no window to ask in.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace photos {

class DeletionConfirmation {
public:
    virtual ~DeletionConfirmation() = default;
    // Asks whether `count` photos (at least one) may be deleted and calls `answer`
    // exactly once, at once or later, on any thread.
    virtual void confirm(int count, std::function<void(bool allowed)> answer) = 0;
};

class ScriptedDeletionConfirmation final : public DeletionConfirmation {
public:
    explicit ScriptedDeletionConfirmation(bool allows = true) : m_allows(allows) {}

    // How many confirmations it answered, and the count the last one named.
    int timesAsked() const;
    int lastCount() const;

    void confirm(int count, std::function<void(bool allowed)> answer) override;

private:
    const bool m_allows;
    mutable std::mutex m_mutex;
    int m_timesAsked = 0;
    int m_lastCount = 0;
};

// "Allow <application> to delete 1 photo?", "... to delete 3 photos?".
std::string deletionConfirmationTitle(const std::string& applicationName, int count);

// The confirmation changes ask now.
std::shared_ptr<DeletionConfirmation> deletionConfirmation();
// Installs `confirmation`; nullptr brings back the default one.
void setDeletionConfirmation(std::shared_ptr<DeletionConfirmation> confirmation);

} // namespace photos
