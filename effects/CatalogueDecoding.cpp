#include "effects/CatalogueDecoding.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// Thrown inside this file only, to abandon a file at its first fault.
struct DecodeFailure {};

const json* member(const json& object, const char* key) {
    const auto found = object.find(key);
    return found == object.end() || found->is_null() ? nullptr : &*found;
}

const json& required(const json& object, const char* key) {
    const json* value = member(object, key);
    if (!value)
        throw DecodeFailure{};
    return *value;
}

std::string decodeString(const json& value) {
    if (!value.is_string())
        throw DecodeFailure{};
    return value.get<std::string>();
}

float decodeFloat(const json& value) {
    if (!value.is_number())
        throw DecodeFailure{};
    const double number = value.get<double>();
    if (std::fabs(number) > std::numeric_limits<float>::max())
        throw DecodeFailure{};
    return static_cast<float>(number);
}

std::int64_t decodeInteger(const json& value) {
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            throw DecodeFailure{};
        return static_cast<std::int64_t>(number);
    }
    if (value.is_number_integer())
        return value.get<std::int64_t>();
    if (!value.is_number_float())
        throw DecodeFailure{};
    const double number = value.get<double>();
    if (number != std::trunc(number) || number < -0x1p63 || number >= 0x1p63)
        throw DecodeFailure{};
    return static_cast<std::int64_t>(number);
}

const json& decodeObject(const json& value) {
    if (!value.is_object())
        throw DecodeFailure{};
    return value;
}

template <typename T, typename Decode>
std::optional<T> optionalMember(const json& object, const char* key, Decode decode) {
    const json* value = member(object, key);
    if (!value)
        return std::nullopt;
    return decode(*value);
}

template <typename Decode> auto decodeList(const json& value, Decode decode) {
    if (!value.is_array())
        throw DecodeFailure{};
    std::vector<decltype(decode(value))> result;
    for (const json& element : value)
        result.push_back(decode(element));
    return result;
}

Property decodeProperty(const json& value) {
    const json& object = decodeObject(value);
    return Property{
        .propertyName = decodeString(required(object, "property_name")),
        .valueFloat = optionalMember<float>(object, "value_float", decodeFloat),
        .valueString = optionalMember<std::string>(object, "value_string", decodeString),
        .min = optionalMember<float>(object, "min", decodeFloat),
        .max = optionalMember<float>(object, "max", decodeFloat),
    };
}

FilterData decodeStep(const json& value) {
    const json& object = decodeObject(value);
    return FilterData{
        .filterName = decodeString(required(object, "filter_name")),
        .listProperty = decodeList(required(object, "list_property"), decodeProperty),
    };
}

std::vector<FilterData> decodeSteps(const json& value) {
    return decodeList(value, decodeStep);
}

DefaultFilters decodeDefaultFilters(const json& value) {
    const json& object = decodeObject(value);
    return DefaultFilters{
        .beforeBlend = optionalMember<std::vector<FilterData>>(object, "before_blend", decodeSteps),
        .blend = optionalMember<FilterData>(object, "blend", decodeStep),
        .afterBlend = optionalMember<std::vector<FilterData>>(object, "after_blend", decodeSteps),
    };
}

FilterDataModelPtr decodeFilter(const json& value) {
    const json& object = decodeObject(value);
    auto order = decodeInteger(required(object, "order"));
    auto name = decodeString(required(object, "name"));
    auto templateImageName = decodeString(required(object, "template_image_name"));
    auto defaultFilters =
        optionalMember<DefaultFilters>(object, "default_filters", decodeDefaultFilters);
    auto customFilters =
        optionalMember<std::vector<FilterData>>(object, "custom_filters", decodeSteps);
    return std::make_shared<FilterDataModel>(order, std::move(name), std::move(templateImageName),
                                             std::move(defaultFilters), std::move(customFilters));
}

} // namespace

std::optional<std::vector<FilterDataModelPtr>> decodeFilterCatalogue(std::string_view text) {
    const json document = json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object())
        return std::nullopt;
    try {
        std::vector<FilterDataModelPtr> filters;
        for (const auto& [key, value] : document.items())
            filters.push_back(decodeFilter(value));
        return filters;
    } catch (const DecodeFailure&) {
        return std::nullopt;
    }
}
