//===- tests/platform/adsdk/AdSdkTestSupport.h - Pictures and answers ------===//
#pragma once

#include "platform/adsdk/AdSource.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/graphics/BitmapContext.h"
#include "platform/graphics/ImageEncoder.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace adsdktest {

// PNG bytes of a plain picture.
inline std::string pngBytes(int width, int height) {
    auto canvas = graphics::BitmapContext::make(width, height);
    canvas->context().fill(graphics::Rect::make(0, 0, width, height), {0.2, 0.4, 0.8, 1});
    const auto png = graphics::encodePng(*canvas->makeImage());
    return std::string(png.value().asStringView());
}

inline std::uint32_t crc32(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

// The start of a PNG whose header claims `width` x `height` pixels: what a hostile
// server sends to make a decoder allocate gigabytes.
inline std::string pngClaiming(std::uint32_t width, std::uint32_t height) {
    auto bigEndian = [](std::uint32_t value) {
        return std::string{static_cast<char>(value >> 24), static_cast<char>(value >> 16),
                           static_cast<char>(value >> 8), static_cast<char>(value)};
    };
    const std::string header =
        "IHDR" + bigEndian(width) + bigEndian(height) + std::string{8, 6, 0, 0, 0};
    return std::string("\x89PNG\r\n\x1a\n", 8) + bigEndian(13) + header + bigEndian(crc32(header)) +
           std::string(64, '\0');
}

// Waits (on real time: the answer comes from other threads) for one answer.
struct AnswerCatcher {
    std::optional<foundation::Result<adsdk::AdCreative>> answer;
    adsdk::AdFetchCompletion completion() {
        return [this](foundation::Result<adsdk::AdCreative> result) {
            answer = std::move(result);
        };
    }
    bool wait(double seconds = 10) {
        return dispatch::RunLoop::main().runUntil([this] { return answer.has_value(); }, seconds);
    }
};

} // namespace adsdktest
