//===- tools/AdCreatives.h - The pictures of the house ads ------------------===//
//
// The house ads advertise the program's own features, each with pictures
// made by the program itself: a sample photograph run through one of the
// catalogue's filters. For each ad of `houseAds()`:
//   <id>-icon.png        240 x 240, the filtered photo in a rounded square;
//   <id>-media.png       1280 x 670 (1.91:1), the photo half as taken, half
//                        filtered, split by a handle, as a before/after;
//   <id>-banner.png      780 x 100, the 390 x 50-point banner at scale 2;
//   <id>-fullscreen.png  780 x 1688, the 390 x 844-point interstitial at scale 2.
// Besides, the star-rating pictures "stars_5", "stars_4_5", "stars_4" and
// "stars_3_5" as SVG for the asset catalogue.
//
// The texts drawn into the pictures come from the same table as the ad
// inventory's (resources/bundle/ads/Inventory.json); the output depends only on
// the inputs.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "effects/FilterDataModel.h"
#include "tools/Rgb.h"
#include "tools/Textures.h"

#include <string>
#include <vector>

namespace assets {

struct HouseAd {
    std::string identifier;
    std::string headline;
    std::string tagline;
    std::string callToAction;
    // The sample photograph and the catalogue filter its pictures show.
    std::string sample;
    std::string filter;
    Rgb accent;
    // Where crops keep the picture's subject: 0 the top, 0.5 the middle.
    double focusY = 0.5;
};

const std::vector<HouseAd>& houseAds();

struct AdPictureInputs {
    // Catalogue filters by name.
    std::vector<FilterDataModelPtr> filters;
    // Sample photographs by file name, in the order of the names asked for.
    std::vector<std::pair<std::string, graphics::ImagePtr>> samples;
};

// Every picture of every house ad, or an error naming what could not be made.
foundation::Result<std::vector<NamedPicture>> makeAdPictures(const AdPictureInputs& inputs);

struct NamedText {
    std::string name;
    std::string text;
};

// The star-rating SVG documents, 80 x 15 points each.
std::vector<NamedText> makeStarRatings();

} // namespace assets
