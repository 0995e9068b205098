/*
 * Turns "#RRGGBB" and "#RRGGBBAA" text into a `Color`, and answers colours by name from a map
 * built out of the main bundle's assets/colors.json. The map is built by the first `namedColor`
 * call and kept in a function-local static, so the file is read and any problems are printed only
 * once. Each entry is parsed with `colorFromHexText`. An entry that is not a string, or that does
 * not parse, is printed and left out.
 */
#include "platform/graphics/NamedColor.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Console.h"

#include <charconv>
#include <map>
#include <string>

namespace graphics {

namespace {

using Catalogue = std::map<std::string, Color, std::less<>>;

Catalogue loadCatalogue() {
    const auto json = foundation::Bundle::main().jsonObject("colors", "json", "assets");
    // If reading fails, the catalogue is empty and every later lookup answers nullopt.
    if (!json) {
        foundation::consolePrint("Colour catalogue: " + json.error().message);
        return {};
    }
    Catalogue catalogue;
    for (const auto& [name, value] : json.value().items()) {
        const auto color =
            value.is_string() ? colorFromHexText(value.get<std::string>()) : std::nullopt;
        if (color)
            catalogue.emplace(name, *color);
        else
            foundation::consolePrint("Colour catalogue: \"" + name + "\" is not #RRGGBB(AA)");
    }
    return catalogue;
}

} // namespace

std::optional<Color> colorFromHexText(std::string_view text) {
    if (text.size() != 7 && text.size() != 9)
        return std::nullopt;
    if (text.front() != '#')
        return std::nullopt;
    std::uint32_t value = 0;
    const char* first = text.data() + 1;
    const char* last = text.data() + text.size();
    // Base-16 `from_chars` into an unsigned type takes no sign and no "0x". The `end != last` test
    // rejects trailing characters, as in "#12345z".
    const auto [end, error] = std::from_chars(first, last, value, 16);
    if (error != std::errc() || end != last)
        return std::nullopt;
    // Six digits get an opaque alpha byte appended. For example, 0xFF8000 becomes 0xFF8000FF.
    if (text.size() == 7)
        value = (value << 8) | 0xFF;
    const auto channel = [value](int shift) {
        // Each byte maps onto 0...1; for example, 0x80 gives 128 / 255.0 ≈ 0.502.
        return ((value >> shift) & 0xFF) / 255.0;
    };
    return Color{channel(24), channel(16), channel(8), channel(0)};
}

std::optional<Color> namedColor(std::string_view name) {
    static const Catalogue catalogue = loadCatalogue();
    const auto found = catalogue.find(name);
    if (found == catalogue.end())
        return std::nullopt;
    return found->second;
}

} // namespace graphics
