//===- shell/ShownPictures.h - Whether a grid shows its pictures yet --------===//
//
// A grid's pictures arrive in real time (the photo library answers on its own
// queues, and each answer reloads the grid), so a count of items says nothing
// about what a screenshot would show. `showsItsPictures` holds once the
// collection view holds at least `count` items, has laid out cells on screen,
// and every image view in those cells holds a picture whose pixels are not
// still being decoded.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/ui/collections/CollectionView.h"

namespace shell {

bool showsItsPictures(ui::CollectionView& list, int count);

} // namespace shell
