//===- platform/filters/KernelParameters.h - What each row kernel is given ===//
//
// Each per-pixel operation keeps its parameters in one of these blocks, and
// its stage hands a copy to the row kernel, which reads the fields by name.
// The defaults here are the operations' defaults.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/filters/Color.h"

#include <variant>

namespace filters::kernels {

struct BrightnessParameters {
    float brightness = 0; // added to each channel, 0...1 scale
};

struct ContrastParameters {
    float contrast = 1;
};

struct SaturationParameters {
    float saturation = 1;
};

struct MonochromeParameters {
    Color color{0.6f, 0.45f, 0.3f, 1.0f}; // only red, green and blue are used
    float intensity = 1;
};

struct VignetteParameters {
    Color color = Color::black(); // only red, green and blue are used
    float start = 0.3f;
    float end = 0.75f;
};

struct DissolveParameters {
    float mix = 0.5f;
};

struct LookupParameters {
    float intensity = 1;
};

// Kernels that take no parameters (the fragment functions) get std::monostate.
using KernelParameters =
    std::variant<std::monostate, BrightnessParameters, ContrastParameters, SaturationParameters,
                 MonochromeParameters, VignetteParameters, DissolveParameters, LookupParameters>;

} // namespace filters::kernels
