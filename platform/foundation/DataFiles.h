//===- platform/foundation/DataFiles.h - Whole files in and out of Data ----===//
//
// Reading a file answers its bytes or an error naming the file and the cause.
// This is the one way the program reads a file for its content: only a regular
// file is read; a FIFO, a device, a socket or a folder is refused (`unsupported`)
// at once, never waited on. A file still growing is read no further than one
// byte past the limit, then refused (`tooLarge`).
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

// Files larger than maxBytes are refused; at most maxBytes + 1 bytes are read.
// Errors carry a kind: notFound, permissionDenied, unsupported, tooLarge or io.
Result<Data> readFile(const std::filesystem::path& path,
                      std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

Result<void> writeAtomically(const std::filesystem::path& path, const Data& data);

} // namespace foundation
