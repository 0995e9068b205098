//===- platform/filters/PointOperation.h - Operations that work pixel by pixel ===//
//
// A per-pixel operation writes no pixels when a frame passes: it appends its
// stage (kernel and current parameters) to the frame, and the next consumer that
// needs pixels applies every pending stage in one pass (see Frame.h). Its first
// input is the picture the stage works on; further inputs are read at the same
// pixel, stretched to the first input's size.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/filters/ImageProcessingOperation.h"

namespace filters {

class PointOperation : public ImageProcessingOperation {
protected:
    using ImageProcessingOperation::ImageProcessingOperation;

    // The stage for the current parameters; a stage without kernel passes the
    // first input through. Runs under the operation's lock.
    virtual PointStage stage(std::span<const Frame> inputs) = 0;

private:
    Frame render(std::span<const Frame> inputs) final;
};

} // namespace filters
