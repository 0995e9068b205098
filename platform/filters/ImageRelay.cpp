//===- platform/filters/ImageRelay.cpp - Passing frames on unchanged -------===//

#include "platform/filters/ImageRelay.h"

namespace filters {

void ImageRelay::newFrame(const Frame& frame, int) {
    updateTargets(frame);
}

} // namespace filters
