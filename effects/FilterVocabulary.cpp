/*
 * Translates both vocabularies between enum cases and catalogue words through two tables indexed
 * by position. A case's number is its index in its table, so each table must list its words in the
 * enum's order.
 */
#include "effects/FilterVocabulary.h"

#include <array>
#include <cstddef>

namespace {

// Entry i is the word of FilterOperationName case i. Inserting a word anywhere but the end would
// shift every later case onto another word.
constexpr std::array<std::string_view, 16> operationWords{
    "SketchFilter",         "ThresholdSketchFilter", "ToonFilter",           "Vignette",
    "PrewittEdgeDetection", "MonochromeFilter",      "BrightnessAdjustment", "ContrastAdjustment",
    "SaturationAdjustment", "DissolveBlend",         "HardLightBlend",       "LookupFilter",
    "AutoLevelsFilter",     "KuwaharaFilter",        "ToneSketchFilter",     "CelShadeFilter",
};

constexpr std::array<std::string_view, 14> propertyWords{
    "edgeStrength",      "threshold",          "intensity", "brightness", "contrast",
    "saturation",        "quantizationLevels", "start",     "end",        "mix",
    "lookup_image_name", "texture_image_name", "color",     "radius",
};

// Scans in order and compares whole words exactly, letter case included. The index of the first
// equal entry is cast to the case.
template <typename Case, std::size_t N>
std::optional<Case> caseNamed(const std::array<std::string_view, N>& words, std::string_view word) {
    for (std::size_t index = 0; index < N; ++index)
        if (words[index] == word)
            return static_cast<Case>(index);
    return std::nullopt;
}

} // namespace

std::string_view effects::rawValue(FilterOperationName name) {
    // at() throws std::out_of_range for a value cast from outside the enum, instead of reading
    // past the table.
    return operationWords.at(static_cast<std::size_t>(name));
}

std::string_view effects::rawValue(FilterPropertyKey key) {
    return propertyWords.at(static_cast<std::size_t>(key));
}

std::optional<FilterOperationName> effects::filterOperationName(std::string_view word) {
    return caseNamed<FilterOperationName>(operationWords, word);
}

std::optional<FilterPropertyKey> effects::filterPropertyKey(std::string_view word) {
    return caseNamed<FilterPropertyKey>(propertyWords, word);
}
