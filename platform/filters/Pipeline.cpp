//===- platform/filters/Pipeline.cpp - Sources, consumers and connections --===//

#include "platform/filters/Pipeline.h"

#include <algorithm>
#include <utility>

namespace filters {

std::optional<int> ImageConsumer::reserveFirstFreeInput() {
    std::lock_guard lock(m_inputsMutex);
    // Only the connectable inputs are searched, so internal inputs (indices from `maximumInputs()`
    // on) are never handed out here, only through `reserveInput`.
    for (int index = 0; index < maximumInputs(); ++index) {
        const std::uint32_t bit = std::uint32_t{1} << index;
        if (!(m_takenInputs & bit)) {
            m_takenInputs |= bit;
            return index;
        }
    }
    return std::nullopt;
}

bool ImageConsumer::reserveInput(int index) {
    std::lock_guard lock(m_inputsMutex);
    // Unlike the first-free search, an explicit index may name an internal input.
    if (index < 0 || index >= maximumInputs() + internalInputs())
        return false;
    const std::uint32_t bit = std::uint32_t{1} << index;
    if (m_takenInputs & bit)
        return false;
    m_takenInputs |= bit;
    return true;
}

void ImageConsumer::releaseInput(int index) {
    {
        std::lock_guard lock(m_inputsMutex);
        // Only the range of the 32-bit mask is checked; `inputReleased` runs outside the lock, so
        // the subclass may take the lock again or reconnect.
        if (index < 0 || index >= 32)
            return;
        m_takenInputs &= ~(std::uint32_t{1} << index);
    }
    inputReleased(index);
}

void ImageConsumer::inputReleased(int) {
}

bool ImageSource::addTarget(const std::shared_ptr<ImageConsumer>& target) {
    if (!target)
        return false;
    // The input is reserved before the list changes; the list is copied, extended and swapped in,
    // so a delivery already under way keeps its old list.
    const auto input = target->reserveFirstFreeInput();
    if (!input)
        return false;
    std::lock_guard lock(m_targetsMutex);
    auto targets = std::make_shared<TargetList>(*m_targets);
    targets->push_back({target, *input});
    m_targets = std::move(targets);
    return true;
}

bool ImageSource::addTarget(const std::shared_ptr<ImageConsumer>& target, int input) {
    if (!target || !target->reserveInput(input))
        return false;
    std::lock_guard lock(m_targetsMutex);
    auto targets = std::make_shared<TargetList>(*m_targets);
    targets->push_back({target, input});
    m_targets = std::move(targets);
    return true;
}

void ImageSource::removeTarget(const std::shared_ptr<ImageConsumer>& target) {
    TargetList removed;
    {
        std::lock_guard lock(m_targetsMutex);
        auto targets = std::make_shared<TargetList>();
        for (const auto& entry : *m_targets)
            (entry.consumer == target ? removed : *targets).push_back(entry);
        m_targets = std::move(targets);
    }
    // Inputs are freed after the lock is dropped, so a consumer's `inputReleased` may call back
    // into this source without deadlock.
    for (const auto& entry : removed)
        entry.consumer->releaseInput(entry.input);
}

void ImageSource::removeAllTargets() {
    std::shared_ptr<const TargetList> removed;
    {
        std::lock_guard lock(m_targetsMutex);
        removed = std::exchange(m_targets, std::make_shared<const TargetList>());
    }
    for (const auto& entry : *removed)
        entry.consumer->releaseInput(entry.input);
}

std::size_t ImageSource::targetCount() const {
    return targetsSnapshot()->size();
}

std::shared_ptr<const ImageSource::TargetList> ImageSource::targetsSnapshot() const {
    std::lock_guard lock(m_targetsMutex);
    return m_targets;
}

void ImageSource::updateTargets(const Frame& frame) const {
    const auto targets = targetsSnapshot();
    // A snapshot is iterated with no lock held: targets added or removed during delivery take
    // effect from the next frame.
    for (const auto& entry : *targets)
        entry.consumer->newFrame(frame, entry.input);
}

bool connect(const std::shared_ptr<ImageSource>& source,
             const std::shared_ptr<ImageConsumer>& target) {
    // A null source answers false, as a null target does inside `addTarget`.
    return source && source->addTarget(target);
}

} // namespace filters
