/*
 * Keeps one table that pairs each NSTError with its description text and error kind; the three
 * functions look up or search that table.
 */
#include "effects/NSTError.h"

#include <array>

namespace {

struct Described {
    NSTError error;
    std::string text;
    foundation::ErrorKind kind;
};

const std::array<Described, 6>& descriptions() {
    // Rows must follow the enum's order, because the lookups below index the table by the enum's
    // number.
    static const std::array<Described, 6> table = {{
        {NSTError::unknown, "Unknown error", foundation::ErrorKind::failed},
        {NSTError::assetPathError, "Model file not found", foundation::ErrorKind::notFound},
        {NSTError::modelError, "Model error", foundation::ErrorKind::corrupt},
        {NSTError::resizeError, "Resizing failed", foundation::ErrorKind::invalidInput},
        {NSTError::pixelBufferError, "Pixel Buffer conversion failed",
         foundation::ErrorKind::failed},
        {NSTError::predictionError, "CoreML prediction failed", foundation::ErrorKind::failed},
    }};
    return table;
}

} // namespace

const std::string& effects::localizedDescription(NSTError error) {
    return descriptions()[static_cast<std::size_t>(error)].text;
}

foundation::Error effects::makeError(NSTError error) {
    const auto& entry = descriptions()[static_cast<std::size_t>(error)];
    // The error carries the row's kind, with its text as the message.
    return {entry.kind, entry.text};
}

std::optional<NSTError> effects::nstError(const foundation::Error& error) {
    // Both text and kind must match, so an error reading "Resizing failed" with kind failed is not
    // resizeError.
    for (const auto& entry : descriptions())
        if (entry.text == error.message && entry.kind == error.kind)
            return entry.error;
    return std::nullopt;
}
