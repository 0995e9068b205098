//===- effects/MLModelProviderFeatures.h - A style model's input and output -===//
//
// The two feature providers around a style prediction: each offers one pixel
// buffer under one name, and nothing under any other name.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/ml/FeatureProvider.h"

#include <string>

class MLModelProviderInput final : public ml::FeatureProvider {
public:
    MLModelProviderInput(ml::PixelBufferPtr inputImage, std::string inputName)
        : inputImage(std::move(inputImage)), inputName(std::move(inputName)) {}

    std::set<std::string> featureNames() const override { return {inputName}; }
    std::optional<ml::FeatureValue> featureValueForName(const std::string& name) const override;

    ml::PixelBufferPtr inputImage;
    std::string inputName;
};

class MLModelProviderOutput final : public ml::FeatureProvider {
public:
    MLModelProviderOutput(ml::PixelBufferPtr outputImage, std::string outputName)
        : outputImage(std::move(outputImage)), outputName(std::move(outputName)) {}

    std::set<std::string> featureNames() const override { return {outputName}; }
    std::optional<ml::FeatureValue> featureValueForName(const std::string& name) const override;

    ml::PixelBufferPtr outputImage;
    std::string outputName;
};
