//===- shell/ContactSheet.h - Every catalogue look on one page --------------===//
//
// One PNG on which a person can judge the filter catalogue at a glance: for each
// catalogue filter, in catalogue order, two sample photographs run through the
// filter at the sketch editor's working size, side by side, with the filter's
// name underneath. The catalogue is loaded first when nobody has loaded it yet.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/foundation/Result.h"

#include <filesystem>

// Reads "chelsea.png" and "astronaut.png" from the samples folder.
foundation::Result<void> writeContactSheet(const std::filesystem::path& samplesFolder,
                                           const std::filesystem::path& outputPngPath);
