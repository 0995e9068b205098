//===- platform/filters/OperationGroup.cpp - A chain used as one operation -===//

#include "platform/filters/OperationGroup.h"

namespace filters {

// An empty configuration is skipped, so the relays stay as they were, unconnected to any chain
// until a closure links them.
void OperationGroup::configureGroup(const Configuration& configuration) {
    if (configuration)
        configuration(m_input, m_output);
}

// Every consumer-side call goes to the input relay, so reservations, releases and frames are that
// relay's, while maximumInputs still reports one input.
std::optional<int> OperationGroup::reserveFirstFreeInput() {
    return m_input->reserveFirstFreeInput();
}

bool OperationGroup::reserveInput(int index) {
    return m_input->reserveInput(index);
}

void OperationGroup::releaseInput(int index) {
    m_input->releaseInput(index);
}

void OperationGroup::newFrame(const Frame& frame, int input) {
    m_input->newFrame(frame, input);
}

// Targets live on the output relay, so adding, removing and counting them here acts on that
// relay's list.
bool OperationGroup::addTarget(const std::shared_ptr<ImageConsumer>& target) {
    return m_output->addTarget(target);
}

bool OperationGroup::addTarget(const std::shared_ptr<ImageConsumer>& target, int input) {
    return m_output->addTarget(target, input);
}

void OperationGroup::removeTarget(const std::shared_ptr<ImageConsumer>& target) {
    m_output->removeTarget(target);
}

void OperationGroup::removeAllTargets() {
    m_output->removeAllTargets();
}

std::size_t OperationGroup::targetCount() const {
    return m_output->targetCount();
}

} // namespace filters
