/*
 * Looks up catalogue parameters by name in a list of properties. Both value getters go through
 * firstProperty, so they resolve to the same entry.
 */
#include "effects/CatalogueRecords.h"

#include <algorithm>

const Property* effects::firstProperty(const std::vector<Property>& properties,
                                       std::string_view name) {
    // Compares propertyName with `name` through a projection; std::ranges::find stops at the first
    // match.
    const auto found = std::ranges::find(properties, name, &Property::propertyName);
    return found == properties.end() ? nullptr : &*found;
}

std::optional<float> effects::firstFloat(const std::vector<Property>& properties,
                                         std::string_view name) {
    const Property* property = effects::firstProperty(properties, name);
    // Returns that property's own optional, so nullopt means the property is missing or it has no
    // number.
    return property ? property->valueFloat : std::nullopt;
}

std::optional<std::string> effects::firstString(const std::vector<Property>& properties,
                                                std::string_view name) {
    const Property* property = effects::firstProperty(properties, name);
    return property ? property->valueString : std::nullopt;
}
