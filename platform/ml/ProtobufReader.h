//===- platform/ml/ProtobufReader.h - Walking protocol-buffer fields -------===//
//
// The wire format of protocol buffers, read field by field out of a byte span
// that must outlive the reader: each field's number, wire type, and either its
// number value or the bytes of its body (which may hold a nested message). Any
// length or number that runs past the end of the message is an error; groups and
// unknown wire types are refused.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/foundation/Result.h"

#include <cstdint>
#include <span>
#include <string>

namespace ml::protobuf {

enum WireType { varint = 0, fixed64 = 1, lengthDelimited = 2, fixed32 = 5 };

struct Field {
    int number = 0;
    int wireType = 0;
    // The value of a varint or fixed field (fixed32 in the low half).
    std::uint64_t value = 0;
    // The contents of a length-delimited field.
    std::span<const std::uint8_t> body;
};

class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    bool atEnd() const { return m_offset >= m_bytes.size(); }
    foundation::Result<Field> next();
    foundation::Result<std::uint64_t> readVarint();
    foundation::Result<std::uint32_t> readFixed32();
    foundation::Result<std::uint64_t> readFixed64();

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_offset = 0;
};

inline std::string text(std::span<const std::uint8_t> body) {
    return {reinterpret_cast<const char*>(body.data()), body.size()};
}

} // namespace ml::protobuf
