//===- tests/support/CaseNames.h - Readable names for table-driven cases ---===//
//
// Parameterised suites whose cases are texts (URLs, predicate formats, policies)
// name each case after its text so a failing case reads as what it tried. Test
// names allow only letters, digits and underscores; everything else becomes an
// underscore, and the case's position keeps names unique and stable.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>

namespace testsupport {

// The text with every character that is not a letter or digit made an
// underscore ("order as text" -> order_as_text), for cases whose texts are
// unique and never empty.
inline std::string caseName(std::string_view text) {
    std::string name;
    for (unsigned char c : text)
        name += std::isalnum(c) ? static_cast<char>(c) : '_';
    return name;
}

// The same with the case's position after it, for texts that may repeat or be empty.
inline std::string caseName(std::string_view text, std::size_t index) {
    const std::string name = caseName(text);
    return (name.empty() ? "empty" : name) + "_" + std::to_string(index);
}

// The fourth argument of INSTANTIATE_TEST_SUITE_P for a case table whose text
// is picked by `textOf(param)`.
template <typename TextOf> auto namedByText(TextOf textOf) {
    return [textOf](const auto& info) {
        return caseName(textOf(info.param), info.index);
    };
}

} // namespace testsupport
