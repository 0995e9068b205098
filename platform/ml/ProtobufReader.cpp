/*
 * Walks one offset through the span. next() reads a key varint and dispatches on its wire type,
 * either to the varint reader, to the little-endian fixed readers, or to a slice of a
 * length-delimited body taken from the span without copying. Every read checks the bytes left
 * before touching them, so the offset never passes the end, and a failed read returns before any
 * field is produced.
 */
#include "platform/ml/ProtobufReader.h"

namespace ml::protobuf {

using foundation::Error;
using foundation::ErrorKind;
using foundation::Result;

Result<Field> Reader::next() {
    Field f;
    const auto key = VELMORA_TRY(readVarint());
    // Keys wider than 32 bits are refused, which also keeps key >> 3 below 2^29 so the field
    // number fits in an int.
    if (key >> 32)
        return Error(ErrorKind::corrupt, "a field number out of range");
    // The low three bits are the wire type and the rest the number, so a key of 0x12 is field 2,
    // wire type 2.
    f.number = static_cast<int>(key >> 3);
    f.wireType = static_cast<int>(key & 7);
    if (f.number == 0)
        return Error(ErrorKind::corrupt, "a field numbered 0");
    switch (f.wireType) {
    case varint:
        f.value = VELMORA_TRY(readVarint());
        break;
    case fixed64:
        f.value = VELMORA_TRY(readFixed64());
        break;
    case fixed32:
        f.value = VELMORA_TRY(readFixed32());
        break;
    case lengthDelimited: {
        const auto length = VELMORA_TRY(readVarint());
        // m_offset never exceeds the size, so this subtraction cannot wrap.
        if (length > m_bytes.size() - m_offset)
            return Error(ErrorKind::truncated, "a field runs past the end of the file");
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

Result<std::uint64_t> Reader::readVarint() {
    std::uint64_t value = 0;
    // Allows at most ten bytes (shifts 0 to 63) before the number is refused.
    for (int shift = 0; shift < 64; shift += 7) {
        if (atEnd())
            return Error(ErrorKind::truncated, "the file ends inside a number");
        const std::uint8_t byte = m_bytes[m_offset++];
        // Uses seven bits per byte, least significant group first: the bytes 0x96 0x01 give 0x16 |
        // 1 << 7 = 150.
        value |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
        if (!(byte & 0x80))
            return value;
    }
    return Error(ErrorKind::corrupt, "a number longer than ten bytes");
}

Result<std::uint32_t> Reader::readFixed32() {
    if (m_bytes.size() - m_offset < 4)
        return Error(ErrorKind::truncated, "the file ends inside a field");
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= static_cast<std::uint32_t>(m_bytes[m_offset + i]) << (8 * i);
    m_offset += 4;
    return value;
}

Result<std::uint64_t> Reader::readFixed64() {
    if (m_bytes.size() - m_offset < 8)
        return Error(ErrorKind::truncated, "the file ends inside a field");
    std::uint64_t value = 0;
    for (int i = 0; i < 8; ++i)
        value |= static_cast<std::uint64_t>(m_bytes[m_offset + i]) << (8 * i);
    m_offset += 8;
    return value;
}

} // namespace ml::protobuf
