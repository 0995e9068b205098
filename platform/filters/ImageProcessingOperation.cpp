//===- platform/filters/ImageProcessingOperation.cpp - An operation in a chain ===//

#include "platform/filters/ImageProcessingOperation.h"

#include "platform/filters/Resample.h"

namespace filters {

// Stores each incoming frame in its input slot and clears that slot's stretched copy. It renders
// only once every connectable input holds a frame, all under the operation's lock. The result goes
// to the targets after the lock is released. secondaryPicture materializes a later input once and
// reuses its stretched copy until that input changes or the first input's size does.
void ImageProcessingOperation::newFrame(const Frame& frame, int input) {
    if (input < 0 || input >= maximumStoredInputs || frame.isEmpty())
        return;
    Frame output;
    {
        std::lock_guard lock(m_mutex);
        m_inputs[static_cast<std::size_t>(input)] = frame;
        m_stretched[static_cast<std::size_t>(input)] = {};
        for (int index = 0; index < m_inputCount; ++index)
            if (m_inputs[static_cast<std::size_t>(index)].isEmpty())
                return;
        // render also gets internalInputs() slots past the connectable ones; the check above does
        // not require those to be filled.
        const auto stored = static_cast<std::size_t>(m_inputCount + internalInputs());
        output = render(std::span<const Frame>(m_inputs.data(), stored));
    }
    // render may return an empty frame, which is not passed on.
    if (!output.isEmpty())
        updateTargets(output);
}

void ImageProcessingOperation::inputReleased(int index) {
    if (index < 0 || index >= maximumStoredInputs)
        return;
    std::lock_guard lock(m_mutex);
    // With this slot empty again, newFrame renders nothing until the input receives a new frame.
    m_inputs[static_cast<std::size_t>(index)] = Frame();
    m_stretched[static_cast<std::size_t>(index)] = {};
}

std::shared_ptr<const Framebuffer>
ImageProcessingOperation::secondaryPicture(std::span<const Frame> inputs, int index) {
    const Frame& input = inputs[static_cast<std::size_t>(index)];
    if (input.isEmpty())
        return nullptr;
    const Frame& first = inputs[0];
    StretchedInput& cache = m_stretched[static_cast<std::size_t>(index)];
    // The cached stretch fits only while the first input keeps its size; for example, if the first
    // input goes from 640x480 to 1280x720, the input is stretched again from the kept source.
    if (cache.stretched && cache.stretched->width() == first.width() &&
        cache.stretched->height() == first.height())
        return cache.stretched;
    // The source is materialized once per input frame, because newFrame and inputReleased reset
    // the cache.
    if (!cache.source)
        cache.source = input.materialized(m_stretchPool);
    cache.stretched = stretched(cache.source, first.width(), first.height(), m_stretchPool);
    return cache.stretched;
}

} // namespace filters
