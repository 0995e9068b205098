//===- app/AppAppearance.h - The navigation bars' title look ---------------===//
//
// `AppAppearance::setup` gives every navigation bar made afterwards its title
// look: "CabinSketch-Bold" at 18 points in the catalogue colour "App.Grey"
// (black when the catalogue lacks it). When the font cannot be loaded nothing
// is set and the bars keep the system's title attributes.
//
// The font and colour lookups are replaceable, so a launch without the font or
// without the colour can be tried.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"

#include <functional>
#include <optional>
#include <string_view>

class AppAppearance {
public:
    AppAppearance() = delete;

    struct Lookups {
        std::function<std::optional<graphics::Font>(std::string_view name, double size)> font;
        std::function<std::optional<graphics::Color>(std::string_view name)> color;
    };
    // The lookups setup uses: the installed fonts and the asset catalogue by default.
    static Lookups& lookups();
    static Lookups defaultLookups();

    static void setup();
};
