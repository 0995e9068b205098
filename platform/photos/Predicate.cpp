/*
 * Builds a predicate from a format and its arguments. The only shape it reads is "KEY = %@" or
 * "KEY == %@" with exactly one argument, for which it keeps the key and the value. Any other
 * format or argument count keeps only the format text.
 */
#include "platform/photos/FetchOptions.h"

#include <cctype>

namespace photos {

namespace {

bool isKeyCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

std::string_view skipSpaces(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    return text;
}

// The key of "KEY = %@" or "KEY == %@", surrounded by any spaces.
std::optional<std::string> keyOf(std::string_view format) {
    format = skipSpaces(format);
    std::size_t length = 0;
    while (length < format.size() && isKeyCharacter(format[length]))
        ++length;
    if (length == 0)
        return std::nullopt;
    const std::string key(format.substr(0, length));
    auto rest = skipSpaces(format.substr(length));
    if (rest.starts_with("=="))
        rest.remove_prefix(2);
    else if (rest.starts_with("="))
        rest.remove_prefix(1);
    else
        return std::nullopt;
    rest = skipSpaces(rest);
    if (!rest.starts_with("%@"))
        return std::nullopt;
    if (!skipSpaces(rest.substr(2)).empty())
        return std::nullopt;
    return key;
}

} // namespace

Predicate Predicate::withFormat(std::string_view format, std::vector<std::string> arguments) {
    Predicate predicate;
    predicate.m_format = std::string(format);
    // With no arguments or several, m_key and m_value stay empty. When keyOf() rejects the format,
    // the value is still kept but m_key is nullopt; e.g. ("title == %@", {"Trips"}) gives key
    // "title" and value "Trips".
    if (arguments.size() != 1)
        return predicate;
    predicate.m_key = keyOf(format);
    predicate.m_value = std::move(arguments.front());
    return predicate;
}

} // namespace photos
