//===- platform/filters/Blends.h - Two-input operations --------------------===//
//
// Operations that combine two pictures. Their first input is the one connected
// first; it sets the output size, and the second is stretched over it. They run
// once both inputs hold a frame, and again whenever either gets a new one.
//
//   DissolveBlend   mix(first, second, mix) on all four channels (default 0.5)
//   BasicOperation  made from the name of a registered fragment function
//                   (FragmentFunctions.h), e.g. "hardLightBlendFragment"
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/filters/FragmentFunctions.h"
#include "platform/filters/KernelParameters.h"
#include "platform/filters/LockedParameters.h"
#include "platform/filters/PointOperation.h"

#include <memory>
#include <string_view>

namespace filters {

class DissolveBlend final : public PointOperation {
    using Parameters = kernels::DissolveParameters;

public:
    DissolveBlend() : PointOperation(2) {}
    float mix() const { return m_parameters.get(&Parameters::mix); }
    void setMix(float value) { m_parameters.set(&Parameters::mix, value); }

private:
    PointStage stage(std::span<const Frame> inputs) override;
    LockedParameters<Parameters> m_parameters{parametersMutex(), {}};
};

class BasicOperation final : public PointOperation {
    struct Token {};

public:
    // The operation running the named fragment function; null when no function
    // has that name or it takes another number of inputs.
    static std::shared_ptr<BasicOperation> make(std::string_view fragmentFunctionName,
                                                int numberOfInputs);

    BasicOperation(Token, FragmentFunction function);

private:
    PointStage stage(std::span<const Frame> inputs) override;
    const FragmentFunction m_function;
};

} // namespace filters
