/*
 * Parses argv as name/value pairs starting after the program name and keeps every value of each
 * name in the order given. The accessors only read the resulting map, and because the map uses
 * std::less<>, lookups work on string_views without building a string.
 */
#include "tools/ToolOptions.h"

#include <algorithm>

namespace {

bool looksLikeName(std::string_view word) {
    return word.starts_with("--");
}

} // namespace

foundation::Result<ToolOptions> ToolOptions::parse(int argc, const char* const* argv,
                                                   std::initializer_list<std::string_view> known) {
    ToolOptions options;
    // The loop steps by two: argv[0] is the program, then each name is followed by its value.
    for (int index = 1; index < argc; index += 2) {
        const std::string_view name = argv[index];
        // A listed word is accepted even without "--". An unlisted word is blamed as an unknown
        // option if it starts with "--", otherwise as a stray value: `--out a b` fails at "b".
        if (std::find(known.begin(), known.end(), name) == known.end())
            return foundation::Error{looksLikeName(name) ? "unknown option " + std::string(name)
                                                         : "expected an option, found \"" +
                                                               std::string(name) + "\""};
        // A value may not start with "--", so `--out --side` is reported as a missing value.
        if (index + 1 >= argc || looksLikeName(argv[index + 1]))
            return foundation::Error{"option " + std::string(name) + " needs a value"};
        options.m_values[std::string(name)].emplace_back(argv[index + 1]);
    }
    return options;
}

bool ToolOptions::contains(std::string_view name) const {
    return m_values.find(name) != m_values.end();
}

std::optional<std::string> ToolOptions::value(std::string_view name) const {
    const auto found = m_values.find(name);
    if (found == m_values.end())
        return std::nullopt;
    // back() always has an element, since parse creates an entry only while adding a value to it.
    return found->second.back();
}

std::vector<std::string> ToolOptions::values(std::string_view name) const {
    const auto found = m_values.find(name);
    return found == m_values.end() ? std::vector<std::string>{} : found->second;
}

foundation::Result<void> ToolOptions::require(std::initializer_list<std::string_view> names) const {
    for (const auto name : names)
        if (!contains(name))
            return foundation::Error{"missing option " + std::string(name)};
    return {};
}

std::map<std::string, std::string> ToolOptions::lastValues() const {
    std::map<std::string, std::string> last;
    for (const auto& [name, values] : m_values)
        last[name] = values.back();
    return last;
}
