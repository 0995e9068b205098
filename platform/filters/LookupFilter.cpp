//===- platform/filters/LookupFilter.cpp - Colour lookup through a table picture ===//

#include "platform/filters/LookupFilter.h"

#include "platform/filters/LookupKernel.h"

#include <utility>

namespace filters {

namespace {

// Index of the table frame within `inputs`; `TableInput` forwards every table frame to this slot.
constexpr int tableInput = 1;

} // namespace

// Carries the table picture's frame to the filter's internal input. It holds
// the filter weakly, so the filter holding its table picture makes no cycle.
class LookupFilter::TableInput final : public ImageConsumer {
public:
    explicit TableInput(std::weak_ptr<LookupFilter> filter) : m_filter(std::move(filter)) {}
    int maximumInputs() const override { return 1; }
    void newFrame(const Frame& frame, int) override {
        if (auto filter = m_filter.lock())
            filter->newFrame(frame, tableInput);
    }

private:
    std::weak_ptr<LookupFilter> m_filter;
};

void LookupFilter::setLookupImage(const std::shared_ptr<PictureInput>& lookupImage) {
    std::shared_ptr<PictureInput> previous;
    std::shared_ptr<TableInput> previousInput;
    // Made before taking the lock; stays null when the table is being removed, so `m_tableInput`
    // then clears too.
    auto input = lookupImage ? std::make_shared<TableInput>(weak_from_this()) : nullptr;
    {
        std::lock_guard lock(parametersMutex());
        // Both pointers are swapped under the parameters lock, so `lookupImage()` never sees a
        // table without its matching input.
        previous = std::exchange(m_lookupImage, lookupImage);
        previousInput = std::exchange(m_tableInput, input);
    }
    // The old input is detached only after the lock is released.
    if (previous && previousInput)
        previous->removeTarget(previousInput);
    releaseInput(tableInput);
    if (lookupImage) {
        reserveInput(tableInput);
        lookupImage->addTarget(input);
    }
}

std::shared_ptr<PictureInput> LookupFilter::lookupImage() const {
    std::lock_guard lock(parametersMutex());
    return m_lookupImage;
}

PointStage LookupFilter::stage(std::span<const Frame> inputs) {
    const Frame& table = inputs[tableInput];
    // With no table frame yet, an empty stage is returned and pictures pass through unchanged.
    if (table.isEmpty())
        return {};
    // Coordinates are rebuilt only when the table's buffer changes; a table that is not 512x512
    // gives null, and the kernel then samples the picture directly at any size.
    if (m_preparedFor != table.storedPixels()) {
        m_preparedFor = table.storedPixels();
        m_coordinates = kernels::lookupCoordinates(*m_preparedFor);
    }
    return {kernels::lookup, m_parameters.whileLocked(), table.storedPixels(), m_coordinates};
}

} // namespace filters
