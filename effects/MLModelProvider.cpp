/*
 * Builds a style model provider from a model file and runs it on a picture. make compiles and
 * loads the model. predict resizes the picture to the model's pixel size, converts it to a pixel
 * buffer, calls prediction, and resizes the styled buffer back. Every failure comes back as a
 * Result error.
 */
#include "effects/MLModelProvider.h"

#include "common/ImageHelpers.h"
#include "effects/NSTError.h"
#include "effects/PixelBufferImage.h"

foundation::Result<std::unique_ptr<MLModelProvider>>
MLModelProvider::make(const foundation::Url& url, std::string inputName, std::string outputName,
                      graphics::Size pixelBufferSize) {
    const auto compiled = VELMORA_TRY(ml::Model::compileModel(url));
    // The load result is left unchecked at first so that the compiled copy is removed even when
    // loading failed; its error surfaces only at the TRY after removal.
    auto loaded = ml::Model::load(compiled);
    // The network holds everything it needs; the compiled form is not kept.
    ml::Model::removeCompiledModel(compiled);
    auto model = VELMORA_TRY(std::move(loaded));
    return std::make_unique<MLModelProvider>(std::move(model), std::move(inputName),
                                             std::move(outputName), pixelBufferSize);
}

MLModelProvider::MLModelProvider(std::shared_ptr<ml::Model> model, std::string inputName,
                                 std::string outputName, graphics::Size pixelBufferSize)
    : model(std::move(model)), inputName(std::move(inputName)), outputName(std::move(outputName)),
      pixelBufferSize(pixelBufferSize) {
}

foundation::Result<graphics::ImagePtr> MLModelProvider::predict(const graphics::Image& image) {
    // Aspect ratio is not kept: for a 720 x 720 model, a 1200 x 800 picture becomes 720 x 720, and
    // the output is stretched back to 1200 x 800.
    const auto squeezed =
        common::resizedToPixels(image, pixelBufferSize.width, pixelBufferSize.height);
    if (!squeezed)
        return effects::makeError(NSTError::resizeError);
    auto buffer = effects::pixelBuffer(*squeezed);
    if (!buffer)
        return effects::makeError(NSTError::pixelBufferError);
    const auto output = VELMORA_TRY(prediction(MLModelProviderInput(std::move(buffer), inputName)));
    const auto styled = effects::imageFromPixelBuffer(*output.outputImage);
    if (!styled)
        return effects::makeError(NSTError::pixelBufferError);
    const auto size = image.size();
    auto stretched = common::resizedToPixels(*styled, size.width, size.height);
    if (!stretched)
        return effects::makeError(NSTError::resizeError);
    return stretched;
}

foundation::Result<MLModelProviderOutput>
MLModelProvider::prediction(const MLModelProviderInput& input) {
    const auto result = VELMORA_TRY(model->prediction(input));
    const auto value = result->featureValueForName(outputName);
    // A missing feature and a feature without an image buffer give the same corrupt error.
    if (!value || !value->imageBufferValue())
        return foundation::Error(foundation::ErrorKind::corrupt,
                                 "the model gave no picture named \"" + outputName + "\"");
    return MLModelProviderOutput(value->imageBufferValue(), outputName);
}
