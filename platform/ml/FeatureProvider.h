//===- platform/ml/FeatureProvider.h - Named values in and out of a model --===//
//
// A model reads its inputs from a `FeatureProvider` and answers its outputs as
// one: a set of feature names and, for each, a `FeatureValue`. The values here are
// pictures (pixel buffers), the only kind the program's models take and give.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/ml/PixelBuffer.h"

#include <map>
#include <optional>
#include <set>
#include <string>

namespace ml {

enum class FeatureType { image };

class FeatureValue {
public:
    static FeatureValue withPixelBuffer(PixelBufferPtr buffer) {
        return FeatureValue(std::move(buffer));
    }

    FeatureType type() const { return FeatureType::image; }
    // The picture; null only when made from a null buffer.
    const PixelBufferPtr& imageBufferValue() const { return m_buffer; }

private:
    explicit FeatureValue(PixelBufferPtr buffer) : m_buffer(std::move(buffer)) {}
    PixelBufferPtr m_buffer;
};

class FeatureProvider {
public:
    virtual ~FeatureProvider() = default;
    virtual std::set<std::string> featureNames() const = 0;
    // Absent for a name not in featureNames().
    virtual std::optional<FeatureValue> featureValueForName(const std::string& name) const = 0;
};

// A provider over a fixed map; what a model's prediction answers.
class DictionaryFeatureProvider final : public FeatureProvider {
public:
    explicit DictionaryFeatureProvider(std::map<std::string, FeatureValue> values)
        : m_values(std::move(values)) {}

    std::set<std::string> featureNames() const override;
    std::optional<FeatureValue> featureValueForName(const std::string& name) const override;

private:
    std::map<std::string, FeatureValue> m_values;
};

} // namespace ml
