/*
 * Builds one native-ad template by instantiating the nib registered for the type and taking its
 * first top-level view as the SDK's native ad view. It then frames that view at the origin with
 * the main screen's width and the type's template height.
 */
#include "ads/AdsNativeHelper.h"

#include "platform/foundation/Check.h"
#include "platform/foundation/Console.h"
#include "platform/ui/app/Nib.h"
#include "platform/ui/app/Screen.h"

#include <string>

std::shared_ptr<adsdk::NativeAdView> AdsNativeHelper::makeNativeAdView(AdViewType type) {
    const double width = ui::Screen::main().bounds().width();
    const auto nib = ui::Nib::named(ads::nibName(type));
    // A missing nib and a nib with no views both leave the list empty, so adView ends up null and
    // the check below fails.
    const auto views = nib ? nib->instantiate(nullptr) : std::vector<std::shared_ptr<ui::View>>{};
    auto adView =
        views.empty() ? nullptr : std::dynamic_pointer_cast<adsdk::NativeAdView>(views.front());
    if (!adView)
        foundation::consolePrint("failed to load nib " + std::string(ads::caseName(type)));
    VELMORA_CHECK(adView != nullptr, "the native ad nibs are part of the bundle");
    adView->setFrame(graphics::Rect::make(0, 0, width, ads::templateHeight(type)));
    return adView;
}
