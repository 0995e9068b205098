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

inline std::string caseName(std::string_view text, std::size_t index) {
    std::string name;
    for (unsigned char c : text)
        name += std::isalnum(c) ? static_cast<char>(c) : '_';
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
