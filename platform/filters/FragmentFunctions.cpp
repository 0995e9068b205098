//===- platform/filters/FragmentFunctions.cpp - Operations known by name ---===//

#include "platform/filters/FragmentFunctions.h"

#include "platform/filters/PointKernels.h"

#include <array>
#include <utility>

namespace filters {

std::optional<FragmentFunction> fragmentFunctionNamed(std::string_view name) {
    // Searched in order by exact comparison; the array's declared size has to grow with each entry
    // added.
    static constexpr std::array<std::pair<std::string_view, FragmentFunction>, 1> registry{{
        {"hardLightBlendFragment", {2, kernels::hardLightBlend}},
    }};
    for (const auto& [registeredName, function] : registry)
        if (registeredName == name)
            return function;
    // An unregistered name, including one differing only in case, gives no function.
    return std::nullopt;
}

} // namespace filters
