//===- platform/filters/ImageRelay.h - Passing frames on unchanged ---------===//
//
// A relay has one input and hands every frame it receives to its targets as it
// is. Operation groups use two as their entry and exit.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/filters/Pipeline.h"

namespace filters {

class ImageRelay final : public ImageSource, public ImageConsumer {
public:
    int maximumInputs() const override { return 1; }
    void newFrame(const Frame& frame, int input) override;
};

} // namespace filters
