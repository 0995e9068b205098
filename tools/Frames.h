//===- tools/Frames.h - The twelve picture frames ---------------------------===//
//
// The frames the frame screen lays over a picture, "frame1" ... "frame12":
// wood, gilt, polaroid, film strip, torn paper, watercolour, floral corners,
// gallery mat, rounded white, postage stamp, brushed silver and a scrapbook
// page with photo corners. None carries words. Each is a picture 1080 pixels wide (at scale 1, so
// also 1080 points) whose window, where the photo shows through, is fully
// transparent; soft edges and shadows are partly transparent. They come in
// five shapes: 4:5, square, polaroid, 3:4, and the landscape 3:2 and 4:3.
//
// Painting is deterministic: the same build gives the same pixels.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "tools/Textures.h"

#include <vector>

namespace assets {

std::vector<NamedPicture> makeFrames();

} // namespace assets
