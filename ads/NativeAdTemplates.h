//===- ads/NativeAdTemplates.h - The three native-ad layouts -----------------===//
//
// Small (390 x 100): icon, headline, advertiser, stars and price beside a
// call-to-action button. Medium (390 x 390): icon, headline and advertiser
// over the media, then the body and a row of stars, store, price and the call
// to action. FullScreen (390 x 844): the media across the top half, then the
// icon and headline, the body, the store line and a wide call-to-action at the
// bottom. The media view is centred under the header at a fixed height (its
// width then follows the media's aspect ratio, the template crops what is
// wider than the screen); without an aspect ratio it spans the margins.
//
//===----------------------------------------------------------------------===//
#pragma once

namespace ads {

// Registers the nibs named by AdViewType.h.
void registerNativeAdTemplates();

} // namespace ads
