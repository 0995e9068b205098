//===- platform/ml/OnnxModelCheck.h - Proving a model before it is built ---===//
//
// The network builder trusts what a model file says: it copies each weight by its
// declared dimensions whatever the bytes present, divides by group counts and
// strides, and sizes its buffers from the shapes it infers. checkOnnxModel()
// proves all of that first, so that a file the builder would misread is refused
// with a message instead:
//
//  - every weight (initializer or Constant node) has a data type the runtime holds
//    (float, int32, int64), non-negative dimensions, and exactly the bytes or
//    values its type and dimensions need, stored one way only;
//  - every node is of an operator the checker knows (listed below), in the default
//    domain, with only the attributes that operator takes, each in range: kernel
//    shapes equal to the weights', strides and dilations of at least 1, pads of at
//    least 0, group counts that divide the channels and agree with the weights;
//  - every node reads only values defined before it, defines each value once, and
//    the shapes agree along the graph from the one fed picture input to the
//    output, which is a 1x3xHxW picture; shapes a file declares for intermediate
//    values and outputs match the inferred ones;
//  - the weights and every value computed at the input's size fit in the limit.
//
// Operators: Conv, ConvTranspose, Add, Sub, Mul, Div, Relu, LeakyRelu, Sigmoid,
// Tanh, Exp, Abs, Sqrt, Identity, Resize, Pad, Slice, Concat, Softmax,
// InstanceNormalization, DepthToSpace, Constant (the forms of operator sets 11 to
// 13 where these changed). Any other operator is refused as one the runtime
// cannot build.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/foundation/Result.h"
#include "platform/ml/OnnxModel.h"

#include <cstdint>

namespace ml {

struct OnnxCheckLimits {
    std::uint64_t memoryBytes = 1ull << 30;
    // The longest side of any value the graph computes.
    std::int64_t maximumSide = 1 << 16;
};

struct CheckedOnnxModel {
    // The one fed input and the output, with their proven shapes.
    OnnxTensorInfo input;
    OnnxTensorInfo output;
    std::uint64_t weightBytes = 0;
    // Every value the graph computes at the input's size, held at once.
    std::uint64_t valueBytes = 0;
};

foundation::Result<CheckedOnnxModel> checkOnnxModel(const OnnxModel& model,
                                                    const OnnxCheckLimits& limits = {});

} // namespace ml
