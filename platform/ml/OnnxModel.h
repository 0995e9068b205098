//===- platform/ml/OnnxModel.h - An ONNX file read whole --------------------===//
//
// Reads a model file (a protocol-buffer ModelProto) into plain records: the
// operator sets, the graph's nodes with their attributes, the weights with their
// stored payload, and the declared inputs, outputs and intermediate values. It
// reads only what the file says; checkOnnxModel() (OnnxModelCheck.h) proves that
// what it says holds together.
//
// The reader is stricter than a protocol-buffer parser: a field that may appear
// once but appears twice, a known field of the wrong wire type, an attribute that
// holds values of two kinds, and weights stored outside the file are refused, so
// that what the checker proves is exactly what any other reader of the file sees.
// Raw weight bytes are views into the file's bytes, which must outlive the model.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/foundation/Result.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace ml {

// TensorProto data types the runtime can hold.
namespace onnxType {
constexpr int float32 = 1, int32 = 6, int64 = 7;
}

// A declared input, output or intermediate value.
struct OnnxTensorInfo {
    std::string name;
    // TensorProto data type; 0 when not declared.
    int elementType = 0;
    // Declared dimensions; -1 for a symbolic or missing one.
    std::vector<std::int64_t> dims;
};

struct OnnxTensor {
    std::string name;
    int dataType = 0;
    std::vector<std::int64_t> dims;
    // The payload: raw little-endian bytes, or one of the typed lists.
    bool hasRawData = false;
    std::span<const std::uint8_t> rawData;
    std::vector<float> floatData;
    std::vector<std::int64_t> int32Data;
    std::vector<std::int64_t> int64Data;
    // Entries of typed lists the runtime never takes (strings, doubles, unsigned).
    std::size_t otherTypedEntries = 0;
};

struct OnnxAttribute {
    // AttributeProto types.
    enum Kind {
        none = 0,
        floatValue = 1,
        intValue = 2,
        stringValue = 3,
        tensorValue = 4,
        floatList = 6,
        intList = 7,
        other = 99
    };

    std::string name;
    Kind kind = none;
    float f = 0;
    std::int64_t i = 0;
    std::string s;
    std::optional<OnnxTensor> t;
    std::vector<float> floats;
    std::vector<std::int64_t> ints;
};

struct OnnxNode {
    std::string name;
    std::string opType;
    std::string domain;
    // An empty name stands for an optional input left out.
    std::vector<std::string> inputs;
    std::vector<std::string> outputs;
    std::vector<OnnxAttribute> attributes;

    const OnnxAttribute* attribute(std::string_view name) const;
};

struct OnnxModel {
    std::int64_t irVersion = 0;
    // Every operator set imported, by domain ("" is the default one).
    std::vector<std::pair<std::string, std::int64_t>> opsets;
    std::vector<OnnxNode> nodes;
    std::vector<OnnxTensor> initializers;
    // Declared inputs, weights listed among them by older files included.
    std::vector<OnnxTensorInfo> inputs;
    std::vector<OnnxTensorInfo> outputs;
    std::vector<OnnxTensorInfo> valueInfo;
};

// The model in `bytes`, or a `corrupt` / `truncated` / `unsupported` error.
foundation::Result<OnnxModel> readOnnxModel(std::span<const std::uint8_t> bytes);

} // namespace ml
