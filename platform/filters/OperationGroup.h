//===- platform/filters/OperationGroup.h - A chain used as one operation ---===//
//
// An operation group wraps a chain so it can be connected as a single
// operation with one input. It is made empty, then `configureGroup` hands the
// closure the group's input relay and output relay; the closure connects the
// chain between them (input → first operation → … → output, or input straight
// to output for a group that passes pictures through).
//
// The group holds both relays and, through their connections, the chain.
// Connecting to the group connects to its input relay; the group's targets are
// its output relay's.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/filters/ImageRelay.h"

#include <functional>
#include <memory>

namespace filters {

class OperationGroup final : public ImageSource, public ImageConsumer {
public:
    using Configuration = std::function<void(const std::shared_ptr<ImageRelay>& input,
                                             const std::shared_ptr<ImageRelay>& output)>;

    void configureGroup(const Configuration& configuration);

    const std::shared_ptr<ImageRelay>& inputRelay() const { return m_input; }
    const std::shared_ptr<ImageRelay>& outputRelay() const { return m_output; }

    // The consumer side forwards to the input relay.
    int maximumInputs() const override { return 1; }
    std::optional<int> reserveFirstFreeInput() override;
    bool reserveInput(int index) override;
    void releaseInput(int index) override;
    void newFrame(const Frame& frame, int input) override;

    // The source side forwards to the output relay.
    bool addTarget(const std::shared_ptr<ImageConsumer>& target) override;
    bool addTarget(const std::shared_ptr<ImageConsumer>& target, int input) override;
    void removeTarget(const std::shared_ptr<ImageConsumer>& target) override;
    void removeAllTargets() override;
    std::size_t targetCount() const override;

private:
    const std::shared_ptr<ImageRelay> m_input = std::make_shared<ImageRelay>();
    const std::shared_ptr<ImageRelay> m_output = std::make_shared<ImageRelay>();
};

} // namespace filters
