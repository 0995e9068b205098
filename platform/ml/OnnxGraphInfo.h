//===- platform/ml/OnnxGraphInfo.h - What an ONNX file declares ------------===//
//
// Reads the outline of an ONNX model file (a protocol-buffer ModelProto) without
// building the network: the opset, the graph's real inputs and outputs with their
// declared shapes, and the bytes its weights and declared tensors need. The
// runtime checks a file with it before OpenCV sees the file, so that a file that
// is not ONNX, a truncated one or one that would need absurd memory is refused
// with a message instead of reaching the network builder.
//
// Only the fields the checks need are read; everything else is skipped by its
// wire type. Any length that runs past the end of its message is an error.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/foundation/Result.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace ml {

struct OnnxTensorInfo {
    std::string name;
    // ONNX TensorProto element type (1 = float).
    int elementType = 0;
    // Declared dimensions; -1 for a symbolic or missing one.
    std::vector<std::int64_t> dims;
};

struct OnnxGraphInfo {
    std::int64_t irVersion = 0;
    // The version of the default ("ai.onnx") operator set; 0 when not declared.
    std::int64_t opsetVersion = 0;
    std::vector<OnnxTensorInfo> inputs;
    std::vector<OnnxTensorInfo> outputs;
    std::size_t nodeCount = 0;
    // Bytes of every initializer, by its declared dimensions and element type.
    std::uint64_t weightBytes = 0;
    // Bytes of every declared input, output and intermediate tensor with a fixed
    // shape: a lower bound of what running the graph holds at once.
    std::uint64_t declaredTensorBytes = 0;
};

// The outline of the model in `bytes`, or a `corrupt` / `truncated` error.
foundation::Result<OnnxGraphInfo> readOnnxGraphInfo(std::span<const std::uint8_t> bytes);

} // namespace ml
