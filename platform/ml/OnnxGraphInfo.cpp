/*
 * Reads just enough of an ONNX model's protocol-buffer encoding to describe and size it, without a
 * protobuf library. A small Reader walks one message's fields, decoding keys and varints and
 * slicing out length-delimited bodies. Nested readers then go down into opset imports, the graph,
 * tensors, value infos and shapes, skipping every field they do not use. readGraph() counts nodes,
 * sums initializer bytes and declared tensor bytes with saturating arithmetic, and separates the
 * real inputs from weights listed as inputs. readOnnxGraphInfo() requires a graph and a positive
 * IR version.
 */
#include "platform/ml/OnnxGraphInfo.h"

#include <limits>
#include <optional>
#include <set>

namespace ml {

namespace {

using foundation::Error;
using foundation::ErrorKind;
using foundation::Result;

// Field numbers of onnx.proto3 this reader needs.
namespace field {
constexpr int modelIrVersion = 1, modelGraph = 7, modelOpsetImport = 8;
constexpr int opsetDomain = 1, opsetVersion = 2;
constexpr int graphNode = 1, graphInitializer = 5, graphInput = 11, graphOutput = 12,
              graphValueInfo = 13;
constexpr int tensorDims = 1, tensorDataType = 2, tensorName = 8;
constexpr int valueName = 1, valueType = 2;
constexpr int typeTensor = 1;
constexpr int tensorTypeElement = 1, tensorTypeShape = 2;
constexpr int shapeDim = 1;
constexpr int dimValue = 1;
} // namespace field

// Wire types 3 and 4 have no value here, so next() refuses them as unknown.
enum WireType { varint = 0, fixed64 = 1, lengthDelimited = 2, fixed32 = 5 };

struct Field {
    int number = 0;
    int wireType = 0;
    // For fixed64 and fixed32 fields the bytes are skipped and value stays 0; no field this reader
    // uses has a fixed type.
    std::uint64_t value = 0;            // varint and fixed values
    std::span<const std::uint8_t> body; // length-delimited contents
};

// Walks the fields of one message.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    bool atEnd() const { return m_offset >= m_bytes.size(); }

    // A key is a varint whose low three bits give the wire type and whose other bits give the
    // field number: key 58 is field 7 with wire type 2, the model's graph.
    Result<Field> next() {
        Field f;
        const auto key = VELMORA_TRY(readVarint());
        f.number = static_cast<int>(key >> 3);
        f.wireType = static_cast<int>(key & 7);
        // Field number 0 is not valid protobuf, so a run of zero bytes is refused instead of being
        // read as a stream of empty fields.
        if (f.number == 0)
            return Error(ErrorKind::corrupt, "a field numbered 0");
        switch (f.wireType) {
        case varint:
            f.value = VELMORA_TRY(readVarint());
            break;
        case fixed64:
            VELMORA_TRY(skip(8));
            break;
        case fixed32:
            VELMORA_TRY(skip(4));
            break;
        case lengthDelimited: {
            const auto length = VELMORA_TRY(readVarint());
            // The length is compared with the bytes remaining, not added to the offset, so a huge
            // length cannot overflow the test.
            if (length > m_bytes.size() - m_offset)
                return Error(ErrorKind::truncated, "a field runs past the end of the file");
            // body is a view into the caller's bytes, not a copy, and is valid only as long as
            // those bytes are.
            f.body = m_bytes.subspan(m_offset, length);
            m_offset += length;
            break;
        }
        default:
            return Error(ErrorKind::corrupt,
                         "unknown protocol-buffer wire type " + std::to_string(f.wireType));
        }
        return f;
    }

    // Takes seven bits per byte, lowest group first, while each byte's high bit is set: the bytes
    // 0x96 0x01 read as 22 + (1 << 7) = 150.
    Result<std::uint64_t> readVarint() {
        std::uint64_t value = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (atEnd())
                return Error(ErrorKind::truncated, "the file ends inside a number");
            const std::uint8_t byte = m_bytes[m_offset++];
            value |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
            if (!(byte & 0x80))
                return value;
        }
        // Reached after ten bytes that all had the continuation bit set.
        return Error(ErrorKind::corrupt, "a number longer than ten bytes");
    }

private:
    // Compares against the bytes remaining, as next() does, so count cannot overflow the offset.
    Result<void> skip(std::size_t count) {
        if (count > m_bytes.size() - m_offset)
            return Error(ErrorKind::truncated, "the file ends inside a field");
        m_offset += count;
        return {};
    }

    std::span<const std::uint8_t> m_bytes;
    std::size_t m_offset = 0;
};

// Copies the bytes as they are; no encoding is checked.
std::string text(std::span<const std::uint8_t> body) {
    return {reinterpret_cast<const char*>(body.data()), body.size()};
}

// Any element type not listed counts as one byte per element.
std::uint64_t elementBytes(int type) {
    switch (type) {
    case 1:  // float
    case 6:  // int32
    case 12: // uint32
        return 4;
    case 7:  // int64
    case 11: // double
    case 13: // uint64
        return 8;
    case 10: // float16
    case 16: // bfloat16
    case 4:  // uint16
    case 5:  // int16
        return 2;
    default:
        return 1;
    }
}

// Elements of a shape, or absent when a dimension is unknown; saturates on overflow.
std::optional<std::uint64_t> elementCount(const std::vector<std::int64_t>& dims) {
    // An empty dims list gives 1, a scalar. Dims [2^32, 2^32] would overflow at the second step
    // and yield the maximum instead.
    std::uint64_t count = 1;
    for (auto d : dims) {
        // readShape() stores -1 for a dimension without a value, so such a tensor's size counts as
        // unknown.
        if (d < 0)
            return std::nullopt;
        const auto u = static_cast<std::uint64_t>(d);
        if (u != 0 && count > std::numeric_limits<std::uint64_t>::max() / u)
            return std::numeric_limits<std::uint64_t>::max();
        count *= u;
    }
    return count;
}

std::uint64_t saturatingAdd(std::uint64_t a, std::uint64_t b) {
    return a > std::numeric_limits<std::uint64_t>::max() - b
               ? std::numeric_limits<std::uint64_t>::max()
               : a + b;
}

// An unknown shape counts as zero bytes, so symbolic dimensions add nothing to the totals. A float
// tensor of 1x3x256x256 has 196608 elements and gives 786432 bytes, and a product that overflows
// saturates.
std::uint64_t tensorBytes(const OnnxTensorInfo& t) {
    const auto count = elementCount(t.dims);
    if (!count)
        return 0;
    const auto size = elementBytes(t.elementType);
    return *count > std::numeric_limits<std::uint64_t>::max() / size
               ? std::numeric_limits<std::uint64_t>::max()
               : *count * size;
}

// Each dim entry becomes one element: its dim_value, or -1 when it has none. A dim_value above the
// int64 range turns negative in the cast and also counts as unknown.
Result<std::vector<std::int64_t>> readShape(std::span<const std::uint8_t> body) {
    std::vector<std::int64_t> dims;
    Reader shape(body);
    while (!shape.atEnd()) {
        const auto f = VELMORA_TRY(shape.next());
        if (f.number != field::shapeDim || f.wireType != lengthDelimited)
            continue;
        std::int64_t value = -1;
        Reader dim(f.body);
        while (!dim.atEnd()) {
            const auto d = VELMORA_TRY(dim.next());
            if (d.number == field::dimValue && d.wireType == varint)
                value = static_cast<std::int64_t>(d.value);
        }
        dims.push_back(value);
    }
    return dims;
}

// Reads the name and, through the type's tensor_type, the element type and the shape. Any other
// kind of type leaves both at their defaults, and a repeated field overwrites the earlier one.
Result<OnnxTensorInfo> readValueInfo(std::span<const std::uint8_t> body) {
    OnnxTensorInfo info;
    Reader value(body);
    while (!value.atEnd()) {
        const auto f = VELMORA_TRY(value.next());
        if (f.number == field::valueName && f.wireType == lengthDelimited)
            info.name = text(f.body);
        if (f.number != field::valueType || f.wireType != lengthDelimited)
            continue;
        Reader type(f.body);
        while (!type.atEnd()) {
            const auto t = VELMORA_TRY(type.next());
            if (t.number != field::typeTensor || t.wireType != lengthDelimited)
                continue;
            Reader tensor(t.body);
            while (!tensor.atEnd()) {
                const auto e = VELMORA_TRY(tensor.next());
                if (e.number == field::tensorTypeElement && e.wireType == varint)
                    info.elementType = static_cast<int>(e.value);
                if (e.number == field::tensorTypeShape && e.wireType == lengthDelimited)
                    info.dims = VELMORA_TRY(readShape(e.body));
            }
        }
    }
    return info;
}

// Accepts dims either unpacked, one varint per field, or packed into one length-delimited run. The
// tensor's data is not read; its size comes from the dims and the element type.
Result<OnnxTensorInfo> readInitializer(std::span<const std::uint8_t> body) {
    OnnxTensorInfo info;
    Reader tensor(body);
    while (!tensor.atEnd()) {
        const auto f = VELMORA_TRY(tensor.next());
        if (f.number == field::tensorName && f.wireType == lengthDelimited)
            info.name = text(f.body);
        else if (f.number == field::tensorDataType && f.wireType == varint)
            info.elementType = static_cast<int>(f.value);
        else if (f.number == field::tensorDims && f.wireType == varint)
            info.dims.push_back(static_cast<std::int64_t>(f.value));
        else if (f.number == field::tensorDims && f.wireType == lengthDelimited) {
            Reader packed(f.body);
            while (!packed.atEnd())
                info.dims.push_back(static_cast<std::int64_t>(VELMORA_TRY(packed.readVarint())));
        }
    }
    return info;
}

Result<void> readGraph(std::span<const std::uint8_t> body, OnnxGraphInfo& info) {
    std::vector<OnnxTensorInfo> declaredInputs;
    std::set<std::string> initializerNames;
    Reader graph(body);
    while (!graph.atEnd()) {
        const auto f = VELMORA_TRY(graph.next());
        // Every graph field used here is a message, so any other wire type is passed over.
        if (f.wireType != lengthDelimited)
            continue;
        switch (f.number) {
        case field::graphNode:
            // Nodes are only counted, never parsed.
            ++info.nodeCount;
            break;
        case field::graphInitializer: {
            const auto tensor = VELMORA_TRY(readInitializer(f.body));
            // Collects initializer names so that weights also listed as graph inputs can be
            // filtered out below.
            initializerNames.insert(tensor.name);
            info.weightBytes = saturatingAdd(info.weightBytes, tensorBytes(tensor));
            break;
        }
        case field::graphInput:
            declaredInputs.push_back(VELMORA_TRY(readValueInfo(f.body)));
            break;
        case field::graphOutput:
            info.outputs.push_back(VELMORA_TRY(readValueInfo(f.body)));
            break;
        case field::graphValueInfo: {
            const auto value = VELMORA_TRY(readValueInfo(f.body));
            info.declaredTensorBytes = saturatingAdd(info.declaredTensorBytes, tensorBytes(value));
            break;
        }
        default:
            break;
        }
    }
    // Older files list the weights among the inputs too; only the rest are fed.
    for (auto& input : declaredInputs)
        if (!initializerNames.contains(input.name))
            info.inputs.push_back(std::move(input));
    // Inputs are added to the declared bytes only after filtering, so weights listed as inputs are
    // not counted again on top of weightBytes.
    for (const auto& tensor : info.inputs)
        info.declaredTensorBytes = saturatingAdd(info.declaredTensorBytes, tensorBytes(tensor));
    for (const auto& tensor : info.outputs)
        info.declaredTensorBytes = saturatingAdd(info.declaredTensorBytes, tensorBytes(tensor));
    return {};
}

} // namespace

Result<OnnxGraphInfo> readOnnxGraphInfo(std::span<const std::uint8_t> bytes) {
    // An empty file is refused before any parsing, with its own error kind.
    if (bytes.empty())
        return Error(ErrorKind::empty, "the model file is empty");
    OnnxGraphInfo info;
    bool sawGraph = false;
    Reader model(bytes);
    while (!model.atEnd()) {
        auto f = model.next();
        if (!f)
            return std::move(f).error().prefixed("not an ONNX model: ");
        if (f.value().number == field::modelIrVersion && f.value().wireType == varint)
            info.irVersion = static_cast<std::int64_t>(f.value().value);
        else if (f.value().number == field::modelOpsetImport &&
                 f.value().wireType == lengthDelimited) {
            std::string domain;
            std::int64_t version = 0;
            Reader opset(f.value().body);
            while (!opset.atEnd()) {
                const auto o = VELMORA_TRY(opset.next());
                if (o.number == field::opsetDomain && o.wireType == lengthDelimited)
                    domain = text(o.body);
                if (o.number == field::opsetVersion && o.wireType == varint)
                    version = static_cast<std::int64_t>(o.value);
            }
            // Only the default domain, empty or "ai.onnx", sets the opset version; imports for
            // other domains are ignored, and when several default imports appear the last one
            // wins.
            if (domain.empty() || domain == "ai.onnx")
                info.opsetVersion = version;
        } else if (f.value().number == field::modelGraph && f.value().wireType == lengthDelimited) {
            if (auto read = readGraph(f.value().body, info); !read)
                return std::move(read).error().prefixed("not an ONNX model: ");
            // A second graph field would be read as well and add to the same counts and lists.
            sawGraph = true;
        }
    }
    // Bytes that parse as protobuf but carry no graph or no positive IR version are refused as not
    // ONNX.
    if (!sawGraph || info.irVersion <= 0)
        return Error(ErrorKind::corrupt, "not an ONNX model: no graph or no IR version");
    return info;
}

} // namespace ml
