//===- platform/graphics/ImageError.h - Why a picture could not be coded ---===//
//
// Decoding and encoding never throw and never crash on bad input: they answer an
// `ImageResult`, which holds either the value or an `ImageError` naming the kind
// of failure and a message fit for a log line.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace graphics {

enum class ImageErrorKind {
    empty,       // zero bytes
    unsupported, // not a format we read, or a feature of it we don't (animation)
    truncated,   // the data ends before the picture does
    corrupt,     // the data contradicts its own format
    tooLarge,    // the header claims more pixels than the decode limit allows
    unreadable,  // the file could not be read
    invalidInput // an encoder was given nothing to encode
};

struct ImageError {
    ImageErrorKind kind;
    std::string message;
};

// The value of a coding operation, or why there is none.
template <typename T> class ImageResult {
public:
    ImageResult(T value) : m_state(std::move(value)) {}
    ImageResult(ImageError error) : m_state(std::move(error)) {}

    bool ok() const { return m_state.index() == 0; }
    explicit operator bool() const { return ok(); }

    const T& value() const& { return std::get<0>(m_state); }
    T&& value() && { return std::get<0>(std::move(m_state)); }
    const ImageError& error() const { return std::get<1>(m_state); }

private:
    std::variant<T, ImageError> m_state;
};

} // namespace graphics
