//===- platform/photos/FetchOptions.h - Narrowing what a fetch answers -----===//
//
// A fetch may carry a predicate. The library understands one form, a key compared
// with a text argument: "KEY = %@" (or "==") with one argument. Albums answer to
// the keys "title" (also "localizedTitle") and "localIdentifier"; assets to
// "localIdentifier". Any other format or key makes a predicate that matches
// nothing; the fetch that meets it says so on the console.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace photos {

class Predicate {
public:
    static Predicate withFormat(std::string_view format, std::vector<std::string> arguments);

    // The key when the format was understood.
    const std::optional<std::string>& key() const { return m_key; }
    const std::string& value() const { return m_value; }
    const std::string& format() const { return m_format; }

private:
    std::string m_format;
    std::optional<std::string> m_key;
    std::string m_value;
};

struct FetchOptions {
    std::optional<Predicate> predicate;
};

} // namespace photos
