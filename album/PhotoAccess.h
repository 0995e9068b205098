//===- album/PhotoAccess.h - Deciding photo-library access -----------------===//
#pragma once

#include <functional>

namespace album {

// Applies the access rule to the current photo-library status, asking the person
// when it is undetermined, and hands the verdict to `decided` on the queue where it
// was reached (the caller's, or the system queue the answer arrived on). Restricted
// and denied refuse; full or limited access grants, whether known before or
// answered now.
void decidePhotoLibraryAccess(std::function<void(bool granted)> decided);

} // namespace album
