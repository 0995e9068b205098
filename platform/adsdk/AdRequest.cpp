/*
 * Converts ad formats to and from their names and resolves banner sizes against the main screen.
 */
#include "platform/adsdk/AdRequest.h"

#include "platform/ui/app/Screen.h"

namespace adsdk {

std::string_view adFormatName(AdFormat format) {
    switch (format) {
    case AdFormat::banner:
        return "banner";
    case AdFormat::interstitial:
        return "interstitial";
    case AdFormat::native:
        return "native";
    }
    // Reached only for a value outside the enumerators.
    return "native";
}

std::optional<AdFormat> adFormatNamed(std::string_view name) {
    // Matches each name exactly, with case: "Banner" gives no format.
    for (const auto format : {AdFormat::banner, AdFormat::interstitial, AdFormat::native}) {
        if (adFormatName(format) == name)
            return format;
    }
    return std::nullopt;
}

AdSize portraitAnchoredAdaptiveBannerAdSize(double height) {
    // A negative height is clamped to 0.
    return {std::nullopt, height < 0 ? 0 : height};
}

double adSizeWidth(const AdSize& size) {
    // The screen width is read at each call, not stored.
    return size.width.value_or(ui::Screen::main().bounds().size.width);
}

} // namespace adsdk
