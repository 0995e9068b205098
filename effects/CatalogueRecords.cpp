#include "effects/CatalogueRecords.h"

#include <algorithm>

const Property* firstProperty(const std::vector<Property>& properties, std::string_view name) {
    const auto found = std::ranges::find(properties, name, &Property::propertyName);
    return found == properties.end() ? nullptr : &*found;
}

std::optional<float> firstFloat(const std::vector<Property>& properties, std::string_view name) {
    const Property* property = firstProperty(properties, name);
    return property ? property->valueFloat : std::nullopt;
}

std::optional<std::string> firstString(const std::vector<Property>& properties,
                                       std::string_view name) {
    const Property* property = firstProperty(properties, name);
    return property ? property->valueString : std::nullopt;
}
