//===- effects/NSTError.h - Why a style prediction failed ------------------===//
//
// The failures of running a style model on a picture, each with its description
// text (shown on no screen). A prediction answers them as `foundation::Error`s whose
// message is that text; nstError() tells which one an error is.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/foundation/Result.h"

#include <optional>
#include <string>

enum class NSTError {
    unknown,
    assetPathError,
    modelError,
    resizeError,
    pixelBufferError,
    predictionError,
};

namespace effects {

const std::string& localizedDescription(NSTError error);

foundation::Error makeError(NSTError error);

// The NSTError an error was made from, or none for any other error.
std::optional<NSTError> nstError(const foundation::Error& error);

} // namespace effects
