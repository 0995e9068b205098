//===- editors/ImageDataLimit.h - Keeping encoded photos under 6 MiB -------===//
//
// The sketch editor keeps its photo's encoded form under 6 MiB. A buffer is under
// the limit when its byte count over 2^20 is below 6; exactly 6 MiB is not.
//
// `shrunkUnder6MB` first tries a full-size JPEG at the best quality, then PNGs of
// the picture drawn smaller and smaller (the factor drops by 0.2, 0.1 or 0.07 per
// pass, more for larger candidates), always drawing from the decoded source. It
// always stops: once the factor reaches zero it answers the smallest candidate it
// made. Input that cannot be decoded, or whose JPEG cannot be made, comes back
// unchanged.
//
// Each operation prints the buffers' sizes on the console as it goes.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/foundation/Data.h"

namespace editors {

// "Data size:  6.3 MB , Decimal", "Data size is 6.0 MB, Binary",
// "Data size is 6291456 Byte, Original".
void printSize(const foundation::Data& data);

bool isUnder6MB(const foundation::Data& data);

foundation::Data shrunkUnder6MB(const foundation::Data& data);

// The factor step for a candidate of `mebibytes` that is not under the limit.
double shrinkStep(double mebibytes);

} // namespace editors
