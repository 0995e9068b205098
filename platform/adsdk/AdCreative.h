//===- platform/adsdk/AdCreative.h - One ad as a source delivers it --------===//
//
// A creative is everything the SDK needs to draw one ad: the native assets
// (headline, body, call to action, advertiser, store, price, star rating, icon
// and media with its aspect ratio and video flag), the banner picture and the
// full-screen picture, and where a click leads. Sources describe creatives in
// JSON (the ad inventory of the bundle, the ad server's answers) with pictures
// named by reference; `parseCreative` reads that description and
// `checkServes` says whether it can fill a format.
//
// The JSON of one creative:
//
//   { "id": "sketch-camera",
//     "formats": ["native", "banner", "interstitial"],
//     "headline": "...", "body": "...", "callToAction": "...",
//     "advertiser": "...", "store": "...", "price": "...", "starRating": 4.5,
//     "icon": "<picture>",
//     "media": {"image": "<picture>", "aspectRatio": 1.91, "videoSeconds": 0},
//     "banner": "<picture>", "fullScreen": "<picture>",
//     "destination": "velmora://sketch-camera" }
//
// Only "id", "formats" and what the formats need are required: a headline for
// native, "banner" for banner, "fullScreen" for interstitial. A missing aspect
// ratio is the media picture's own; "videoSeconds" above 0 marks a video.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/adsdk/AdError.h"
#include "platform/adsdk/AdRequest.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/JsonReading.h"
#include "platform/graphics/Image.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace adsdk {

struct CreativeDescription {
    std::string identifier;
    std::vector<AdFormat> formats;
    std::string headline;
    std::optional<std::string> body;
    std::optional<std::string> callToAction;
    std::optional<std::string> advertiser;
    std::optional<std::string> store;
    std::optional<std::string> price;
    std::optional<double> starRating;
    std::optional<std::string> icon;
    std::optional<std::string> media;
    std::optional<double> mediaAspectRatio;
    double videoSeconds = 0;
    std::optional<std::string> banner;
    std::optional<std::string> fullScreen;
    std::string destination;
};

struct AdCreative {
    std::string identifier;
    std::string headline;
    std::optional<std::string> body;
    std::optional<std::string> callToAction;
    std::optional<std::string> advertiser;
    std::optional<std::string> store;
    std::optional<std::string> price;
    std::optional<double> starRating;
    graphics::ImagePtr icon;
    graphics::ImagePtr media;
    double mediaAspectRatio = 0;
    double videoSeconds = 0;
    graphics::ImagePtr banner;
    graphics::ImagePtr fullScreen;
    std::string destination;
};

// A description, or a `corrupt` error naming the field that is missing or of the
// wrong type.
foundation::Result<CreativeDescription> parseCreative(const foundation::Json& json);

// An ad server's answer (see HttpAdSource.h): the description when it fills,
// nothing when it does not, a `corrupt` error when it is not an ad answer.
foundation::Result<std::optional<CreativeDescription>> parseAdAnswer(std::string_view body);

// Whether the description has what `format` needs and lists it among its formats.
bool checkServes(const CreativeDescription& description, AdFormat format);

// The largest picture a creative may carry, in pixels (4096 x 4096).
inline constexpr std::uint64_t creativePixelLimit = 4096ull * 4096ull;

// Decodes one picture of a creative at scale 2; a picture that is not an image or
// is larger than the limit is an error naming `what`.
foundation::Result<graphics::ImagePtr> decodeCreativeImage(const foundation::Data& bytes,
                                                           const std::string& what);

// Finds the pictures the description names through `picture` (reference to
// decoded picture) and puts the creative together. Only the pictures `format`
// shows are asked for.
using PictureLoader = std::function<foundation::Result<graphics::ImagePtr>(const std::string&)>;
foundation::Result<AdCreative> assembleCreative(const CreativeDescription& description,
                                                AdFormat format, const PictureLoader& picture);

} // namespace adsdk
