/*
 * Turns the text of one catalogue file into filter records, stopping at the first malformed field.
 * decodeFilterCatalogue parses the JSON and passes each top-level member to decodeFilter, which
 * descends through decodeDefaultFilters, decodeSteps, decodeStep and decodeProperty. Each level
 * receives a FieldPath and extends it with member or element before calling down, so the error
 * built where a check fails already names the full location. VELMORA_TRY passes that error up, and
 * none of the records decoded before it are returned.
 */
#include "effects/CatalogueDecoding.h"

#include "platform/foundation/JsonReading.h"

#include <cmath>
#include <limits>

namespace {

using foundation::Error;
using foundation::ErrorKind;
using foundation::Json;
using foundation::Result;

// Where a value sits in the file, as a person would look for it:
// record "a", default_filters.before_blend[0].list_property[1].value_float.
struct FieldPath {
    // The top-level member name; it is used only in messages.
    std::string record;
    // The dotted path inside the record; it is empty at the record itself.
    std::string field;

    // At the record root no dot is added: {"a", ""}.member("order") gives field "order", and {"a",
    // "blend"}.member("value_float") gives "blend.value_float".
    FieldPath member(std::string_view key) const {
        return {record, field.empty() ? std::string(key) : field + "." + std::string(key)};
    }
    // No dot before the bracket: "list_property" with element(1) becomes "list_property[1]".
    FieldPath element(std::size_t index) const {
        return {record, field + "[" + std::to_string(index) + "]"};
    }
    // {"a", ""} reads `record "a"`, and {"a", "order"} reads `record "a", order`.
    std::string described() const {
        const std::string where = "record \"" + record + "\"";
        return field.empty() ? where : where + ", " + field;
    }
};

// All three numeric kinds read "a number", so a message never tells an integer from a fraction.
const char* typeName(const Json& value) {
    switch (value.type()) {
    case Json::value_t::null:
        return "null";
    case Json::value_t::object:
        return "an object";
    case Json::value_t::array:
        return "a list";
    case Json::value_t::string:
        return "text";
    case Json::value_t::boolean:
        return "true or false";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
        return "a number";
    default:
        return "another kind of value";
    }
}

Error fieldError(const FieldPath& path, const std::string& problem) {
    return Error{ErrorKind::corrupt, path.described() + ": " + problem};
}

Error wrongType(const FieldPath& path, const char* expected, const Json& found) {
    return fieldError(path, std::string(expected) + " was expected, found " + typeName(found));
}

// An explicit null counts as absent, so `"min": null` is an unset optional and `"name": null` is
// reported as missing. Every caller has already checked that `object` is an object.
const Json* member(const Json& object, const char* key) {
    const auto found = object.find(key);
    return found == object.end() || found->is_null() ? nullptr : &*found;
}

Result<const Json*> required(const Json& object, const FieldPath& path, const char* key) {
    const Json* value = member(object, key);
    if (!value)
        return fieldError(path.member(key), "missing");
    return value;
}

Result<std::string> decodeString(const Json& value, const FieldPath& path) {
    if (!value.is_string())
        return wrongType(path, "text", value);
    return value.get<std::string>();
}

// Rejects magnitudes above the largest float instead of letting the cast give infinity: 1e39
// fails. Smaller values are rounded to the nearest float without an error.
Result<float> decodeFloat(const Json& value, const FieldPath& path) {
    if (!value.is_number())
        return wrongType(path, "a number", value);
    const double number = value.get<double>();
    if (std::fabs(number) > std::numeric_limits<float>::max())
        return fieldError(path, foundation::printJson(value) + " is too large for a 32-bit float");
    return static_cast<float>(number);
}

// The JSON value may hold any of three numeric kinds, and each one needs its own range check.
Result<std::int64_t> decodeInteger(const Json& value, const FieldPath& path) {
    const auto outOfRange = [&] {
        return fieldError(path, foundation::printJson(value) + " is not a 64-bit whole number");
    };
    if (value.is_number_unsigned()) {
        // Unsigned values above INT64_MAX fail, for example 9223372036854775808.
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return outOfRange();
        return static_cast<std::int64_t>(number);
    }
    if (value.is_number_integer())
        return value.get<std::int64_t>();
    if (!value.is_number_float())
        return wrongType(path, "a whole number", value);
    const double number = value.get<double>();
    // Checked before the cast, because converting an out-of-range double is undefined. 2.0 passes
    // as 2 and 2.5 fails. The upper bound is exclusive because 2^63 itself does not fit in an
    // int64.
    if (number != std::trunc(number) || number < -0x1p63 || number >= 0x1p63)
        return outOfRange();
    return static_cast<std::int64_t>(number);
}

Result<const Json*> decodeObject(const Json& value, const FieldPath& path) {
    if (!value.is_object())
        return wrongType(path, "an object", value);
    return &value;
}

// The member decoded, or absent when it is missing or null.
template <typename Decode>
auto optionalMember(const Json& object, const FieldPath& path, const char* key, Decode decode)
    -> Result<std::optional<std::remove_cvref_t<decltype(decode(object, path).value())>>> {
    using Value = std::remove_cvref_t<decltype(decode(object, path).value())>;
    const Json* value = member(object, key);
    if (!value)
        return std::optional<Value>{};
    // The nested path is built only when the key is present, so a decode error names the key.
    return std::optional<Value>{VELMORA_TRY(decode(*value, path.member(key)))};
}

template <typename Decode>
auto decodeList(const Json& value, const FieldPath& path, Decode decode)
    -> Result<std::vector<std::remove_cvref_t<decltype(decode(value, path).value())>>> {
    // An empty list gives an empty vector. The first failing element fails the whole list, and its
    // index is in the message.
    std::vector<std::remove_cvref_t<decltype(decode(value, path).value())>> result;
    if (!value.is_array())
        return wrongType(path, "a list", value);
    for (std::size_t index = 0; index < value.size(); ++index)
        result.push_back(VELMORA_TRY(decode(value[index], path.element(index))));
    return result;
}

// Only property_name is required; the value and range members may each be missing.
Result<Property> decodeProperty(const Json& value, const FieldPath& path) {
    const Json& object = *VELMORA_TRY(decodeObject(value, path));
    Property property;
    property.propertyName = VELMORA_TRY(decodeString(
        *VELMORA_TRY(required(object, path, "property_name")), path.member("property_name")));
    property.valueFloat = VELMORA_TRY(optionalMember(object, path, "value_float", decodeFloat));
    property.valueString = VELMORA_TRY(optionalMember(object, path, "value_string", decodeString));
    property.min = VELMORA_TRY(optionalMember(object, path, "min", decodeFloat));
    property.max = VELMORA_TRY(optionalMember(object, path, "max", decodeFloat));
    return property;
}

Result<FilterData> decodeStep(const Json& value, const FieldPath& path) {
    const Json& object = *VELMORA_TRY(decodeObject(value, path));
    // list_property must be present but may be an empty list.
    FilterData step;
    step.filterName = VELMORA_TRY(decodeString(*VELMORA_TRY(required(object, path, "filter_name")),
                                               path.member("filter_name")));
    step.listProperty =
        VELMORA_TRY(decodeList(*VELMORA_TRY(required(object, path, "list_property")),
                               path.member("list_property"), decodeProperty));
    return step;
}

Result<std::vector<FilterData>> decodeSteps(const Json& value, const FieldPath& path) {
    return decodeList(value, path, decodeStep);
}

Result<DefaultFilters> decodeDefaultFilters(const Json& value, const FieldPath& path) {
    const Json& object = *VELMORA_TRY(decodeObject(value, path));
    // All three parts are optional, so `{}` decodes to a DefaultFilters with nothing set.
    DefaultFilters defaults;
    defaults.beforeBlend = VELMORA_TRY(optionalMember(object, path, "before_blend", decodeSteps));
    defaults.blend = VELMORA_TRY(optionalMember(object, path, "blend", decodeStep));
    defaults.afterBlend = VELMORA_TRY(optionalMember(object, path, "after_blend", decodeSteps));
    return defaults;
}

Result<FilterDataModelPtr> decodeFilter(const Json& value, const FieldPath& path) {
    const Json& object = *VELMORA_TRY(decodeObject(value, path));
    // Required keys are checked in this order, so a record that lacks both "order" and "name"
    // reports "order".
    auto order = VELMORA_TRY(
        decodeInteger(*VELMORA_TRY(required(object, path, "order")), path.member("order")));
    auto name = VELMORA_TRY(
        decodeString(*VELMORA_TRY(required(object, path, "name")), path.member("name")));
    auto templateImageName =
        VELMORA_TRY(decodeString(*VELMORA_TRY(required(object, path, "template_image_name")),
                                 path.member("template_image_name")));
    auto defaultFilters =
        VELMORA_TRY(optionalMember(object, path, "default_filters", decodeDefaultFilters));
    auto customFilters = VELMORA_TRY(optionalMember(object, path, "custom_filters", decodeSteps));
    return std::make_shared<FilterDataModel>(order, std::move(name), std::move(templateImageName),
                                             std::move(defaultFilters), std::move(customFilters));
}

} // namespace

foundation::Result<std::vector<FilterDataModelPtr>>
effects::decodeFilterCatalogue(std::string_view text) {
    const Json document = VELMORA_TRY(foundation::parseJson(text, {}));
    if (!document.is_object())
        return Error{ErrorKind::corrupt,
                     std::string("the top level must be an object, found ") + typeName(document)};
    std::vector<FilterDataModelPtr> filters;
    for (const auto& [key, value] : document.items())
        filters.push_back(VELMORA_TRY(decodeFilter(value, FieldPath{key, {}})));
    return filters;
}
