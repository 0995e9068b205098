//===- platform/filters/ImageProcessingOperation.h - An operation in a chain ===//
//
// The common ground of every operation: it is a consumer with a fixed number of
// inputs and a source for its targets. It runs when each of its inputs holds a
// frame (an input keeps its last frame, so a texture processed once feeds every
// later frame), and its output has the size of its first input. A second input
// of another size is stretched over the first: sampled at the same normalised
// coordinates, bilinearly.
//
// Pictures are stored premultiplied, but every formula of every operation is
// written for straight colour, 0...1: on translucent pixels the colour is
// divided by alpha before the formula and multiplied by it after, so colour
// never exceeds alpha and a transparent pixel stays transparent and colourless.
// Edge operations read what a picture shows, not where it fades out. Frame.h
// and EdgeKernels.h say how.
//
// Parameters may be set from any thread at any time; a frame uses the values
// current when it reaches the operation. Operations are made with
// std::make_shared and connected with `connect`.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/filters/Pipeline.h"

#include <array>
#include <memory>
#include <mutex>
#include <span>

namespace filters {

class ImageProcessingOperation : public ImageSource, public ImageConsumer {
public:
    int maximumInputs() const override { return m_inputCount; }
    void newFrame(const Frame& frame, int input) override;

protected:
    explicit ImageProcessingOperation(int inputCount) : m_inputCount(inputCount) {}

    // Makes the output from one frame per connectable input (plus internal
    // ones that are present). Runs under the operation's lock.
    virtual Frame render(std::span<const Frame> inputs) = 0;

    // Input `index` (1 and up) as a finished picture of the first input's size,
    // stretched when its size differs. Kept until that input changes, so a
    // texture is resampled once, not per frame. Null when the input is empty.
    std::shared_ptr<const Framebuffer> secondaryPicture(std::span<const Frame> inputs, int index);

    // Frames this operation writes come from here (use under the lock).
    FramebufferPool& outputPool() { return m_outputPool; }

    // Guards the parameters of subclasses and the stored inputs.
    std::mutex& parametersMutex() const { return m_mutex; }

    void inputReleased(int index) override;

private:
    static constexpr int maximumStoredInputs = 3;

    struct StretchedInput {
        std::shared_ptr<const Framebuffer> source;
        std::shared_ptr<const Framebuffer> stretched;
    };

    const int m_inputCount;
    mutable std::mutex m_mutex;
    std::array<Frame, maximumStoredInputs> m_inputs;
    std::array<StretchedInput, maximumStoredInputs> m_stretched;
    FramebufferPool m_outputPool;
    FramebufferPool m_stretchPool;
};

} // namespace filters
