//===- tests/platform/ml/OnnxFixtures.h - Model files written by hand ------===//
//
// Writes ONNX files byte by byte in the protocol-buffer wire format, so a test can
// make exactly the file it needs, including files no ONNX library would write:
// weights shorter than their shape, attributes out of range, fields twice.
//
//     auto graph = onnxfix::graph({onnxfix::node("Add", {"in", "k"}, {"out"})},
//                                 {onnxfix::picture("in", 8, 8)}, {onnxfix::picture("out", 8, 8)},
//                                 {onnxfix::floats("k", {1}, {2.0f})});
//     std::string file = onnxfix::model(graph);
//
//===----------------------------------------------------------------------===//
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace onnxfix {

// Message collects protocol-buffer wire-format bytes in m_bytes. Each writer appends a key and
// then its payload, in call order, and returns *this so calls chain. Nothing checks field numbers
// or repeats, so writing a field twice puts it in the output twice.
class Message {
public:
    // Wire type 0. Callers cast signed values to uint64, so a negative int64 becomes a ten-byte
    // varint.
    Message& varint(int field, std::uint64_t value) {
        key(field, 0);
        put(value);
        return *this;
    }
    // Wire type 2: a varint byte count, then the bytes as they are.
    Message& bytes(int field, const std::string& value) {
        key(field, 2);
        put(value.size());
        m_bytes += value;
        return *this;
    }
    // A nested message is written as a length-delimited field holding the inner message's finished
    // bytes.
    Message& message(int field, const Message& value) { return bytes(field, value.m_bytes); }
    // Wire type 5: the float's four bytes are copied in host byte order.
    Message& fixed32(int field, float value) {
        key(field, 5);
        char raw[4];
        std::memcpy(raw, &value, 4);
        m_bytes.append(raw, 4);
        return *this;
    }
    // Every value goes into a single length-delimited field, each as a keyless varint. For
    // example, {1, 2} becomes key, length 2, 0x01, 0x02.
    Message& packed(int field, const std::vector<std::int64_t>& values) {
        Message body;
        for (auto v : values)
            body.put(static_cast<std::uint64_t>(v));
        return bytes(field, body.m_bytes);
    }
    const std::string& str() const { return m_bytes; }

private:
    // Key = field << 3 | wire type. Field 9 with type 2 gives 74, one byte; field 20 with type 0
    // gives 160, which takes two bytes, 0xa0 0x01.
    void key(int field, int wireType) { put(static_cast<std::uint64_t>(field) << 3 | wireType); }
    // Base-128 varint, low seven bits first, with the top bit set while more bytes follow. For
    // 300: 300 & 0x7f = 44, written as 0xac, then 300 >> 7 = 2, written as 0x02. The do-while
    // writes a single 0x00 for zero.
    void put(std::uint64_t value) {
        do {
            const auto byte = static_cast<char>((value & 0x7f) | (value > 0x7f ? 0x80 : 0));
            m_bytes.push_back(byte);
            value >>= 7;
        } while (value);
    }
    std::string m_bytes;
};

// A tensor of `type` with `raw` as its raw_data (field 9).
inline Message rawTensor(const std::string& name, int type, const std::vector<std::int64_t>& dims,
                         const std::string& raw) {
    // Each dimension is its own unpacked field 1, followed by data type (2), name (8) and raw data
    // (9). Dims are not compared with the size of raw.
    Message t;
    for (auto d : dims)
        t.varint(1, static_cast<std::uint64_t>(d));
    return t.varint(2, static_cast<std::uint64_t>(type)).bytes(8, name).bytes(9, raw);
}

inline Message floats(const std::string& name, const std::vector<std::int64_t>& dims,
                      const std::vector<float> values) {
    // Four bytes per float in host order. The memcpy is skipped for no values, which leaves raw
    // empty.
    std::string raw(values.size() * 4, '\0');
    if (!values.empty())
        std::memcpy(raw.data(), values.data(), raw.size());
    return rawTensor(name, 1, dims, raw);
}

// Written as a one-dimensional tensor of type 7 whose single dimension is the value count, eight
// bytes per value.
inline Message int64s(const std::string& name, const std::vector<std::int64_t>& values) {
    std::string raw(values.size() * 8, '\0');
    if (!values.empty())
        std::memcpy(raw.data(), values.data(), raw.size());
    return rawTensor(name, 7, {static_cast<std::int64_t>(values.size())}, raw);
}

// Float weights filled with `value`.
inline Message filled(const std::string& name, const std::vector<std::int64_t>& dims, float value) {
    // The value count is the product of dims: {3, 3, 1, 1} gives 9. Empty dims give 1.
    std::size_t count = 1;
    for (auto d : dims)
        count *= static_cast<std::size_t>(d);
    return floats(name, dims, std::vector<float>(count, value));
}

// Each dimension is a message holding it at field 1, all repeated at field 1 of the shape. The
// shape sits at field 2 next to element type 1, that pair at field 1 of the type, and the type at
// field 2 beside the name.
inline Message valueInfo(const std::string& name, const std::vector<std::int64_t>& dims) {
    Message shape;
    for (auto d : dims)
        shape.message(1, Message().varint(1, static_cast<std::uint64_t>(d)));
    const Message tensorType = Message().varint(1, 1).message(2, shape);
    return Message().bytes(1, name).message(2, Message().message(1, tensorType));
}

// Four dimensions, batch 1 first, then channels, height and width.
inline Message picture(const std::string& name, std::int64_t height, std::int64_t width,
                       std::int64_t channels = 3) {
    return valueInfo(name, {1, channels, height, width});
}

// These attribute writers put the name at field 1, the value at the field of its kind, and the
// kind number at field 20: ints 8/7, integer 3/2, real 2/1, text 4/3, tensor 5/4.
inline Message ints(const std::string& name, const std::vector<std::int64_t>& values) {
    return Message().bytes(1, name).packed(8, values).varint(20, 7);
}
inline Message integer(const std::string& name, std::int64_t value) {
    return Message().bytes(1, name).varint(3, static_cast<std::uint64_t>(value)).varint(20, 2);
}
inline Message real(const std::string& name, float value) {
    return Message().bytes(1, name).fixed32(2, value).varint(20, 1);
}
inline Message text(const std::string& name, const std::string& value) {
    return Message().bytes(1, name).bytes(4, value).varint(20, 3);
}
inline Message tensorAttribute(const std::string& name, const Message& tensor) {
    return Message().bytes(1, name).message(5, tensor).varint(20, 4);
}

// Inputs (field 1) and outputs (2) keep their order. An empty name is still written, which leaves
// a slot empty, as Resize's skipped inputs need.
inline Message node(const std::string& op, const std::vector<std::string>& inputs,
                    const std::vector<std::string>& outputs,
                    const std::vector<Message>& attributes = {}) {
    Message n;
    for (const auto& i : inputs)
        n.bytes(1, i);
    for (const auto& o : outputs)
        n.bytes(2, o);
    n.bytes(4, op);
    for (const auto& a : attributes)
        n.message(5, a);
    return n;
}

// Fields are written in a fixed order: nodes, the graph name "g", initializers, inputs, outputs.
inline Message graph(const std::vector<Message>& nodes, const std::vector<Message>& inputs,
                     const std::vector<Message>& outputs,
                     const std::vector<Message>& initializers = {}) {
    Message g;
    for (const auto& n : nodes)
        g.message(1, n);
    g.bytes(2, "g");
    for (const auto& i : initializers)
        g.message(5, i);
    for (const auto& i : inputs)
        g.message(11, i);
    for (const auto& o : outputs)
        g.message(12, o);
    return g;
}

// Field 1 is set to 7. The graph goes at field 7, and one operator-set entry with an empty domain
// and version opset goes at field 8.
inline std::string model(const Message& graph, std::int64_t opset = 13) {
    return Message()
        .varint(1, 7)
        .message(7, graph)
        .message(8, Message().bytes(1, "").varint(2, static_cast<std::uint64_t>(opset)))
        .str();
}

} // namespace onnxfix
