//===- platform/graphics/NamedColor.h - Colours of the asset catalogue ------===//
//
// The main bundle's assets/colors.json maps colour names to "#RRGGBB" or
// "#RRGGBBAA" text. The catalogue is read once, on first use; a catalogue that
// is missing or malformed is reported once on the console and names nothing.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/graphics/Color.h"

#include <optional>
#include <string_view>

namespace graphics {

// The colour of that name; absent when the catalogue has no such colour.
std::optional<Color> namedColor(std::string_view name);

// The colour "#RRGGBB" or "#RRGGBBAA" writes; absent for any other text.
std::optional<Color> colorFromHexText(std::string_view text);

} // namespace graphics
