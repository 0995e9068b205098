//===- effects/CatalogueRecords.h - The values a catalogue file holds ------===//
//
// A catalogue filter's chain is described by plain values: a step (`FilterData`)
// names one operation and lists its parameters (`Property`); `DefaultFilters`
// groups the steps before a blend, the blend step and the steps after it.
//
// In a list of properties only the FIRST one with a given name counts: when it
// lacks the value sought, the parameter stays unset, whatever later entries of
// the same name hold. `firstProperty` is the one place that rule lives.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct Property {
    std::string propertyName;
    std::optional<float> valueFloat;
    std::optional<std::string> valueString;
    // The editor's slider range for this parameter.
    std::optional<float> min;
    std::optional<float> max;

    friend bool operator==(const Property&, const Property&) = default;
};

struct FilterData {
    std::string filterName;
    std::vector<Property> listProperty;

    friend bool operator==(const FilterData&, const FilterData&) = default;
};

struct DefaultFilters {
    std::optional<std::vector<FilterData>> beforeBlend;
    std::optional<FilterData> blend;
    std::optional<std::vector<FilterData>> afterBlend;

    friend bool operator==(const DefaultFilters&, const DefaultFilters&) = default;
};

namespace effects {

// The first property named `name`, or null when there is none.
const Property* firstProperty(const std::vector<Property>& properties, std::string_view name);

// The first property named `name`'s number or text; absent when that property
// is missing or lacks it (later properties of the same name are never read).
std::optional<float> firstFloat(const std::vector<Property>& properties, std::string_view name);
std::optional<std::string> firstString(const std::vector<Property>& properties,
                                       std::string_view name);

} // namespace effects
