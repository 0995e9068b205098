//===- platform/filters/FragmentFunctions.h - Operations known by name -----===//
//
// The registry of per-pixel functions a `BasicOperation` can be made from, by
// name, the way a GPU framework looks up a fragment shader function:
//
//   "hardLightBlendFragment"  two inputs: backdrop = first input, source =
//                             second; per channel source ≤ 0.5 ? 2·b·s :
//                             1 − 2(1 − b)(1 − s); alpha 1.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/filters/Frame.h"

#include <optional>
#include <string_view>

namespace filters {

struct FragmentFunction {
    int inputCount;
    // Row kernel; for two inputs it reads the second from the stage's picture.
    PointKernel kernel;
};

// The function registered under that exact (case-sensitive) name.
std::optional<FragmentFunction> fragmentFunctionNamed(std::string_view name);

} // namespace filters
