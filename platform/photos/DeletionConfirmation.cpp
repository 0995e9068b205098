/*
 * Keeps one process-wide confirmation behind a mutex, creating an allowing
 * ScriptedDeletionConfirmation on first use when none is installed, and lets a scripted one record
 * how often and for how many photos it was asked.
 */
#include "platform/photos/DeletionConfirmation.h"

namespace photos {

namespace {

std::mutex confirmationMutex;
std::shared_ptr<DeletionConfirmation> installedConfirmation;

} // namespace

int ScriptedDeletionConfirmation::timesAsked() const {
    std::lock_guard lock(m_mutex);
    return m_timesAsked;
}

int ScriptedDeletionConfirmation::lastCount() const {
    std::lock_guard lock(m_mutex);
    return m_lastCount;
}

void ScriptedDeletionConfirmation::confirm(int count, std::function<void(bool allowed)> answer) {
    {
        std::lock_guard lock(m_mutex);
        ++m_timesAsked;
        m_lastCount = count;
    }
    // The answer is given after the lock is released, so a handler that calls timesAsked() or
    // lastCount() does not block on this non-recursive mutex.
    answer(m_allows);
}

std::string deletionConfirmationTitle(const std::string& applicationName, int count) {
    // Only a count of exactly 1 is singular: 0 and 3 both end in "photos?".
    return "Allow " + applicationName + " to delete " + std::to_string(count) +
           (count == 1 ? " photo?" : " photos?");
}

std::shared_ptr<DeletionConfirmation> deletionConfirmation() {
    std::lock_guard lock(confirmationMutex);
    if (!installedConfirmation)
        installedConfirmation = std::make_shared<ScriptedDeletionConfirmation>();
    return installedConfirmation;
}

void setDeletionConfirmation(std::shared_ptr<DeletionConfirmation> confirmation) {
    std::lock_guard lock(confirmationMutex);
    installedConfirmation = std::move(confirmation);
}

} // namespace photos
