//===- common/HouseStyle.cpp - The colours, type and measures of every screen -===//
#include "common/HouseStyle.h"

#include "platform/graphics/NamedColor.h"

#include <string_view>

namespace housestyle {

namespace {

// A colour name missing from the catalogue gives black instead of failing.
graphics::Color catalogueColor(std::string_view name) {
    return graphics::namedColor(name).value_or(graphics::Color::black());
}

} // namespace

graphics::Color ink() {
    return catalogueColor("App.Black");
}

graphics::Color secondaryInk() {
    return catalogueColor("App.Grey");
}

graphics::Color inkOnFill() {
    return catalogueColor("App.White");
}

// Answers nothing, not a fallback, so a caller can tell whether the font is installed.
std::optional<graphics::Font> installedHeadingFont(double size) {
    return graphics::Font::named("CabinSketch-Bold", size);
}

// The fallback keeps the requested size and a bold weight, so layouts sized for the heading font
// still fit.
graphics::Font headingFont(double size) {
    return installedHeadingFont(size).value_or(
        graphics::Font::system(size, graphics::FontWeight::bold));
}

} // namespace housestyle
