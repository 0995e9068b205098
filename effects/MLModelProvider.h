//===- effects/MLModelProvider.h - One run of a style model ----------------===//
//
// A provider compiles and loads one model file and styles one picture with it.
// Nothing is kept between runs: each run compiles the file again, and the compiled
// form is removed from the temporary folder as soon as the model is loaded.
//
// predict() squeezes the picture into the model's pixel size, whatever its aspect
// ratio, runs the model, and stretches the result back to the picture's size in
// points (taken as pixels, at scale 1). It fails with the NSTError texts for the
// resizes and the buffer conversions, and with the runtime's own error for the
// prediction, including an output that lacks the expected feature.
//
// Every call runs on the caller's queue and blocks it while it works.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "effects/MLModelProviderFeatures.h"
#include "platform/foundation/Url.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"
#include "platform/ml/Model.h"

#include <memory>
#include <string>

class MLModelProvider {
public:
    // Compiles and loads; the runtime's error is passed on unchanged.
    static foundation::Result<std::unique_ptr<MLModelProvider>>
    make(const foundation::Url& url, std::string inputName, std::string outputName,
         graphics::Size pixelBufferSize);

    foundation::Result<graphics::ImagePtr> predict(const graphics::Image& image);
    foundation::Result<MLModelProviderOutput> prediction(const MLModelProviderInput& input);

    std::shared_ptr<ml::Model> model;
    std::string inputName;
    std::string outputName;
    graphics::Size pixelBufferSize;

    MLModelProvider(std::shared_ptr<ml::Model> model, std::string inputName, std::string outputName,
                    graphics::Size pixelBufferSize);
};
