/*
 * Turns breadcrumb values into text and sends each named event with its parameters to the crash
 * reporter. `described` visits the value's variant with `Describer`, which recurses through lists
 * and dictionaries, writing null as nil, an empty dictionary as [:] and strings and keys quoted.
 * `logBreadcrumb` sets the EventName key first, then logs the event twice: once as one joined
 * string and once through a two-argument format whose name ends in an ellipsis.
 */
#include "common/Breadcrumb.h"

#include "platform/backend/CrashReporter.h"

#include <charconv>
#include <cmath>

namespace {

// Escapes only quote, backslash, newline, carriage return and tab; every other byte passes through
// unchanged, so a"b becomes "a\"b".
std::string quoted(const std::string& text) {
    std::string result = "\"";
    for (const char c : text) {
        switch (c) {
        case '"':
            result += "\\\"";
            break;
        case '\\':
            result += "\\\\";
            break;
        case '\n':
            result += "\\n";
            break;
        case '\r':
            result += "\\r";
            break;
        case '\t':
            result += "\\t";
            break;
        default:
            result += c;
        }
    }
    return result + "\"";
}

// Shortest text that reads back as the same number; fractional numbers keep a
// fraction ("1.0"), so they never read as whole ones.
std::string numberText(double value) {
    if (!std::isfinite(value))
        return std::isnan(value) ? "nan" : value > 0 ? "inf" : "-inf";
    // A 32-byte buffer is enough for any double. Example: 3.0 comes out as "3" and gains ".0" to
    // read "3.0", while 1e20 comes out as "1e+20", which holds an 'e' and is kept as it is.
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    std::string text(buffer, end);
    if (text.find_first_of(".e") == std::string::npos)
        text += ".0";
    return text;
}

struct Describer {
    std::string operator()(std::nullptr_t) const { return "nil"; }
    std::string operator()(bool value) const { return value ? "true" : "false"; }
    std::string operator()(std::int64_t value) const { return std::to_string(value); }
    std::string operator()(double value) const { return numberText(value); }
    std::string operator()(const std::string& value) const { return quoted(value); }
    std::string operator()(const BreadcrumbValue::List& list) const {
        std::string text = "[";
        for (std::size_t index = 0; index < list.size(); ++index)
            text += (index ? ", " : "") + list[index].described();
        return text + "]";
    }
    std::string operator()(const BreadcrumbValue::Dictionary& dictionary) const {
        if (dictionary.empty())
            return "[:]";
        std::string text = "[";
        // A comma goes before each entry but the first, which is recognised by the text still
        // holding only the opening bracket.
        for (const auto& [key, value] : dictionary) {
            if (text.size() > 1)
                text += ", ";
            text += quoted(key) + ": " + value.described();
        }
        return text + "]";
    }
};

} // namespace

std::string BreadcrumbValue::described() const {
    return std::visit(Describer{}, m_value);
}

void common::logBreadcrumb(const std::string& eventName,
                           const BreadcrumbValue::Dictionary& parameters) {
    auto& reporter = backend::CrashReporter::shared();
    reporter.setCustomKeysAndValues({{"EventName", eventName}});
    const std::string described = BreadcrumbValue(parameters).described();
    reporter.log(eventName + ", " + described);
    reporter.log("%@, %@", {eventName + "\u2026", described});
}
