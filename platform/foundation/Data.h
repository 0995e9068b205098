//===- platform/foundation/Data.h - An owned byte buffer -------------------===//
//
// `Data` is the platform's byte buffer: encoded pictures, file contents, user
// defaults values. It owns its bytes and copies like a value; large buffers are
// moved, not copied, along the pipelines that carry them.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace foundation {

class Data {
public:
    Data() = default;
    explicit Data(std::vector<std::uint8_t> bytes) : m_bytes(std::move(bytes)) {}
    Data(const std::uint8_t* bytes, std::size_t count) : m_bytes(bytes, bytes + count) {}
    static Data fromString(std::string_view text) {
        return Data(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    }

    std::size_t size() const { return m_bytes.size(); }
    bool isEmpty() const { return m_bytes.empty(); }
    const std::uint8_t* data() const { return m_bytes.data(); }
    std::span<const std::uint8_t> bytes() const { return m_bytes; }
    std::string_view asStringView() const {
        return {reinterpret_cast<const char*>(m_bytes.data()), m_bytes.size()};
    }

    std::vector<std::uint8_t>& mutableBytes() { return m_bytes; }
    std::vector<std::uint8_t> takeBytes() && { return std::move(m_bytes); }

    friend bool operator==(const Data&, const Data&) = default;

private:
    std::vector<std::uint8_t> m_bytes;
};

} // namespace foundation
