//===- app/AccessChecks.h - Camera and photo-library access decisions ------===//
//
// Each check hands its decision to `decided` as a separate block on the main
// queue, also when the status was already known, never synchronously:
//
//   camera         authorised: granted; denied or restricted: refused; not
//                  determined: the system prompt, granted when it answers yes.
//   photo library  restricted or denied: refused; not determined: the system
//                  prompt, granted only for a full grant; anything else
//                  (authorised, limited): granted.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <functional>

namespace app {

void checkCameraAccess(std::function<void(bool granted)> decided);
void checkPhotoLibraryAccess(std::function<void(bool granted)> decided);

} // namespace app
