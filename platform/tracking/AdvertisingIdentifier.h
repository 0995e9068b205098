//===- platform/tracking/AdvertisingIdentifier.h - The advertising identifier //
//
// The identifier manager: a random UUID that stands for this person to ad
// networks, made on first use while tracking is authorized and kept in
// Library/AdvertisingIdentifier.json under the home folder so it stays the
// same across runs. Without authorization the identifier is all zeros, as on
// the phone, and nothing is made or written.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <string>

namespace tracking {

// "00000000-0000-0000-0000-000000000000".
const std::string& zeroAdvertisingIdentifier();

// In the standard textual form: 36 characters, upper-case hexadecimal digits.
std::string advertisingIdentifier();

} // namespace tracking
