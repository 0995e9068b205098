//===- platform/foundation/DataFiles.h - Whole files in and out of Data ----===//
//
// Reading a file answers its bytes or an error naming the file and the cause.
// Writing is atomic: the bytes go to a temporary file in the same folder, are
// flushed to the disk, and only then renamed over the final name. A failure at
// any step (folder missing or not writable, disk full, file too large) is
// reported and leaves whatever was under the final name untouched; the
// temporary file is removed.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/foundation/Data.h"
#include "platform/foundation/Result.h"

#include <cstddef>
#include <filesystem>
#include <limits>

namespace foundation {

// Files larger than maxBytes are refused without being read.
Result<Data> readFile(const std::filesystem::path& path,
                      std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

Result<void> writeAtomically(const std::filesystem::path& path, const Data& data);

} // namespace foundation
