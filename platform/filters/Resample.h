//===- platform/filters/Resample.h - Stretching a picture over another size ===//
//
// A second input of another size is stretched over the first: output pixel
// centres map to the same normalised coordinates in the source, sampled
// bilinearly with edges clamped. A source marked smoothly scaled that gets
// smaller is averaged over each output pixel's area instead. Both are
// resamplers of graphics' family (platform/graphics/Resample.h).
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/filters/Framebuffer.h"

#include <memory>

namespace filters {

// `source` itself when it already has that size; null when no framebuffer of
// that size can be had. A source that wraps a bitmap (a texture picture) is
// stretched once per size and kept process-wide under that bitmap, so chains
// made anew for every still picture do not stretch the same texture again.
std::shared_ptr<const Framebuffer> stretched(const std::shared_ptr<const Framebuffer>& source,
                                             int width, int height, FramebufferPool& pool);

} // namespace filters
