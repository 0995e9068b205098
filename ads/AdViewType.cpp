/*
 * Maps each ad template type to its nib name, its case name and its height; each switch covers all
 * three cases, and a value outside them falls back to Medium's answer.
 */
#include "ads/AdViewType.h"

#include "platform/ui/app/Screen.h"

std::string_view ads::nibName(AdViewType type) {
    switch (type) {
    case AdViewType::Small:
        return "NativeAdViewSmallTemplate";
    case AdViewType::Medium:
        return "NativeAdViewMediumTemplate";
    case AdViewType::FullScreen:
        return "NativeAdViewFullScreenTemplate";
    }
    return "NativeAdViewMediumTemplate";
}

std::string_view ads::caseName(AdViewType type) {
    switch (type) {
    case AdViewType::Small:
        return "Small";
    case AdViewType::Medium:
        return "Medium";
    case AdViewType::FullScreen:
        return "FullScreen";
    }
    return "Medium";
}

double ads::templateHeight(AdViewType type) {
    // The screen size is read on every call, so Medium and FullScreen follow the main screen's
    // current bounds: on a 390 by 844 screen they are 390 and 844.
    const auto screen = ui::Screen::main().bounds().size;
    switch (type) {
    case AdViewType::Small:
        return 100;
    case AdViewType::Medium:
        return screen.width;
    case AdViewType::FullScreen:
        return screen.height;
    }
    return screen.width;
}
