//===- common/NumberFormatting.h - Numbers as the console lines show them --===//
#pragma once

#include <cstdint>
#include <string>

namespace common {

// The shortest decimal text that reads back as the same double, written the way the
// program's console lines have always shown doubles: "6.0" rather than "6", plain
// digits for magnitudes from 1e-4 up to 1e16, else "1.5e-05" / "1.5e+20".
std::string shortestDecimal(double value);

// A byte count for people, decimal units as a file manager shows file sizes:
// "Zero KB", "1 byte", "999 bytes", "12 KB", "6.3 MB", "1.25 GB". Kilobytes are
// whole, megabytes keep one decimal and larger units two, without trailing zeros.
std::string formatByteCount(std::uint64_t bytes);

} // namespace common
