//===- platform/filters/Pipeline.h - Sources, consumers and connections ----===//
//
// Pictures flow from sources to targets. An `ImageSource` (a picture input, the
// camera, an operation, a relay, an operation group) holds its targets and hands
// each frame it produces to all of them, on the thread that produced it. An
// `ImageConsumer` (an operation, a relay, a group, a picture output, a render
// view) has numbered inputs.
//
// `connect(source, target)` puts the target at its FIRST FREE input: nothing
// ever names an input index, so the order of connection decides which picture
// is a blend's first input (index 0) and which its second (index 1). An input
// stays taken, and keeps the last frame it received, until its source removes
// the target (`removeTarget`, `removeAllTargets`); a source that is simply
// released leaves its frame behind, which is how a texture picture processed
// once keeps feeding a blend.
//
// A source holds its targets strongly; a consumer does not hold its sources. So
// a chain lives as long as its first source (or whoever holds its stages), and
// an output connected and then forgotten still receives frames. Do not connect
// a chain into a loop.
//
// Connecting and disconnecting are safe from any thread while frames flow.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/filters/Frame.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace filters {

class ImageConsumer {
public:
    virtual ~ImageConsumer() = default;

    // How many sources can connect to this consumer.
    virtual int maximumInputs() const = 0;

    // Framework use. Takes the lowest free input and answers its index, or
    // nothing when every input is taken.
    virtual std::optional<int> reserveFirstFreeInput();
    // Framework use. Takes a given input; false when it is taken or out of range.
    virtual bool reserveInput(int index);
    // Framework use. Frees an input and forgets the frame it held.
    virtual void releaseInput(int index);
    // Framework use: a frame arrives at one of the inputs, on the producer's thread.
    virtual void newFrame(const Frame& frame, int input) = 0;

protected:
    // Called after an input was freed, so the consumer can drop its frame.
    virtual void inputReleased(int index);

    // Inputs a subclass attaches itself, beyond the connectable ones (for
    // example a lookup table picture). Their indices follow maximumInputs().
    virtual int internalInputs() const { return 0; }

private:
    std::mutex m_inputsMutex;
    std::uint32_t m_takenInputs = 0;
};

class ImageSource {
public:
    virtual ~ImageSource() = default;

    // Connects `target` at its first free input; false (and nothing changes)
    // when the target has no free input or is null.
    virtual bool addTarget(const std::shared_ptr<ImageConsumer>& target);
    // Connects at a given input; false when that input is taken.
    virtual bool addTarget(const std::shared_ptr<ImageConsumer>& target, int input);
    // Disconnects one target (every input it takes from this source).
    virtual void removeTarget(const std::shared_ptr<ImageConsumer>& target);
    // Disconnects every target. Their inputs become free and forget their frames.
    virtual void removeAllTargets();
    virtual std::size_t targetCount() const;

protected:
    // Hands `frame` to every target, in connection order, on this thread.
    // Holds no lock while a target works, so a target may change connections.
    void updateTargets(const Frame& frame) const;

private:
    struct Target {
        std::shared_ptr<ImageConsumer> consumer;
        int input;
    };
    using TargetList = std::vector<Target>;

    std::shared_ptr<const TargetList> targetsSnapshot() const;

    mutable std::mutex m_targetsMutex;
    // Replaced, never changed in place, so a frame on its way keeps a stable list.
    std::shared_ptr<const TargetList> m_targets = std::make_shared<const TargetList>();
};

// `source --> target`: connects the target at its first free input.
bool connect(const std::shared_ptr<ImageSource>& source,
             const std::shared_ptr<ImageConsumer>& target);

} // namespace filters
