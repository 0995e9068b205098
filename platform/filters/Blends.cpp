//===- platform/filters/Blends.cpp - Two-input operations ------------------===//

#include "platform/filters/Blends.h"

#include "platform/filters/PointKernels.h"

namespace filters {

// Answers an empty stage while the second input holds no picture; otherwise the dissolve stage
// gets the parameters read through whileLocked and the second picture.
PointStage DissolveBlend::stage(std::span<const Frame> inputs) {
    auto second = secondaryPicture(inputs, 1);
    if (!second)
        return {};
    return kernels::dissolveStage(m_parameters.whileLocked(), std::move(second));
}

// Both the name and the input count must match the registered function, so asking for a two-input
// function with one input answers null, as does an unknown name.
std::shared_ptr<BasicOperation> BasicOperation::make(std::string_view fragmentFunctionName,
                                                     int numberOfInputs) {
    const auto function = fragmentFunctionNamed(fragmentFunctionName);
    if (!function || function->inputCount != numberOfInputs)
        return nullptr;
    return std::make_shared<BasicOperation>(Token{}, *function);
}

BasicOperation::BasicOperation(Token, FragmentFunction function)
    : PointOperation(function.inputCount), m_function(function) {
}

PointStage BasicOperation::stage(std::span<const Frame> inputs) {
    // A one-input function needs only its kernel; from two inputs on, the stage also carries the
    // second picture, and it stays empty until that picture exists.
    PointStage result{m_function.kernel};
    if (m_function.inputCount > 1) {
        result.picture = secondaryPicture(inputs, 1);
        if (!result.picture)
            return {};
    }
    return result;
}

} // namespace filters
