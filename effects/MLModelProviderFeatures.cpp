/*
 * Each provider answers a lookup only for its own stored name, compared exactly, and wraps its
 * pixel buffer in a feature value; any other name gets nothing.
 */
#include "effects/MLModelProviderFeatures.h"

std::optional<ml::FeatureValue>
MLModelProviderInput::featureValueForName(const std::string& name) const {
    if (name != inputName)
        return std::nullopt;
    return ml::FeatureValue::withPixelBuffer(inputImage);
}

std::optional<ml::FeatureValue>
MLModelProviderOutput::featureValueForName(const std::string& name) const {
    if (name != outputName)
        return std::nullopt;
    return ml::FeatureValue::withPixelBuffer(outputImage);
}
