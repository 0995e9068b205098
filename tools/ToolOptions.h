//===- tools/ToolOptions.h - The command lines of the build's tools --------===//
//
// Every tool in tools/ takes `--name value` pairs:
//
//   const auto options = ToolOptions::parse(argc, argv, {"--bundle", "--out", "--side"});
//   if (!options) { print options.error().message and the usage; exit 2 }
//
// A name the tool does not list, or a name with no value after it (the last
// word, or followed by another `--name`), is an error that says which. A name
// may come more than once: `values` has every value in order, `value` the last.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/foundation/Result.h"

#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ToolOptions {
public:
    static foundation::Result<ToolOptions> parse(int argc, const char* const* argv,
                                                 std::initializer_list<std::string_view> known);

    bool contains(std::string_view name) const;
    // The last value given for `name`, if any.
    std::optional<std::string> value(std::string_view name) const;
    // Every value given for `name`, in the order given.
    std::vector<std::string> values(std::string_view name) const;
    // An error naming the first of `names` that was not given.
    foundation::Result<void> require(std::initializer_list<std::string_view> names) const;
    // Each name given with its last value, for code that reads options from a map.
    std::map<std::string, std::string> lastValues() const;

private:
    std::map<std::string, std::vector<std::string>, std::less<>> m_values;
};
