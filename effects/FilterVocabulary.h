//===- effects/FilterVocabulary.h - Operation and parameter names ----------===//
//
// The words a catalogue may use: sixteen operation names (`FilterOperationName`,
// numbered by position; the number picks the operation the factory makes) and
// fourteen parameter names (`FilterPropertyKey`). The last three operations and
// the last parameter came after the first twelve and thirteen, so the numbers of
// those never change: the painting operations (AutoLevelsFilter, KuwaharaFilter,
// ToneSketchFilter, CelShadeFilter, platform/filters/PaintingFilters.h) and
// "radius". Each case is spelt as its
// catalogue word. Words are matched exactly, letter case included: "sketchFilter"
// is no operation name.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <optional>
#include <string_view>

enum class FilterOperationName {
    SketchFilter,
    ThresholdSketchFilter,
    ToonFilter,
    Vignette,
    PrewittEdgeDetection,
    MonochromeFilter,
    BrightnessAdjustment,
    ContrastAdjustment,
    SaturationAdjustment,
    DissolveBlend,
    HardLightBlend,
    LookupFilter,
    AutoLevelsFilter,
    KuwaharaFilter,
    ToneSketchFilter,
    CelShadeFilter,
};

enum class FilterPropertyKey {
    edgeStrength,
    threshold,
    intensity,
    brightness,
    contrast,
    saturation,
    quantizationLevels,
    start,
    end,
    mix,
    lookup_image_name,
    texture_image_name,
    color,
    radius,
};

namespace effects {

std::string_view rawValue(FilterOperationName name);
std::string_view rawValue(FilterPropertyKey key);

// The case whose catalogue word is exactly `word`; absent for any other word.
std::optional<FilterOperationName> filterOperationName(std::string_view word);
std::optional<FilterPropertyKey> filterPropertyKey(std::string_view word);

} // namespace effects
