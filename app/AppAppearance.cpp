/*
 * Sets the shared navigation-bar title font and colour, looking both up through a replaceable pair
 * of functions held in one static.
 */
#include "app/AppAppearance.h"

#include "platform/graphics/NamedColor.h"
#include "platform/ui/controllers/NavigationController.h"

AppAppearance::Lookups AppAppearance::defaultLookups() {
    return {[](std::string_view name, double size) { return graphics::Font::named(name, size); },
            [](std::string_view name) {
                return graphics::namedColor(name);
            }};
}

AppAppearance::Lookups& AppAppearance::lookups() {
    static Lookups current = defaultLookups();
    return current;
}

void AppAppearance::setup() {
    auto font = lookups().font("CabinSketch-Bold", 18);
    // With no font it returns before touching the shared appearance, so the colour stays unset
    // too.
    if (!font)
        return;
    auto& appearance = ui::NavigationBarAppearance::shared();
    appearance.titleColor = lookups().color("App.Grey").value_or(graphics::Color::black());
    appearance.titleFont = std::move(font);
}
