/*
 * Turns the JSON of one ad, or an ad server's answer, into a CreativeDescription, tells whether a
 * description can fill a format, decodes a creative's pictures, and builds the drawable
 * AdCreative. Every field is read through two helpers that treat absent, null and empty values
 * alike as unset and turn a wrong type into a `corrupt` error naming the field. assembleCreative
 * takes a description from parseCreative or parseAdAnswer together with a caller's PictureLoader,
 * which may decode with decodeCreativeImage. It loads only the pictures the chosen format shows.
 */
#include "platform/adsdk/AdCreative.h"

#include "platform/graphics/ImageDecoder.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace adsdk {

namespace {

using foundation::Error;
using foundation::ErrorKind;
using json = foundation::Json;

Error fieldError(const std::string& field, const char* problem) {
    return {ErrorKind::corrupt, "ad field \"" + field + "\" " + problem};
}

// Absent, null and "" all give an empty optional, so an empty "id" counts as missing and an empty
// picture reference is never loaded. Any non-string value is a `corrupt` error.
foundation::Result<std::optional<std::string>> optionalText(const json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || found->is_null())
        return std::optional<std::string>{};
    if (!found->is_string())
        return fieldError(key, "is not text");
    auto text = found->get<std::string>();
    if (text.empty())
        return std::optional<std::string>{};
    return std::optional<std::string>{std::move(text)};
}

// Integers and fractions both pass is_number; infinities and negative values are refused, so
// "starRating": -1 fails while 0 passes.
foundation::Result<std::optional<double>> optionalNumber(const json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || found->is_null())
        return std::optional<double>{};
    if (!found->is_number())
        return fieldError(key, "is not a number");
    const double value = found->get<double>();
    if (!std::isfinite(value) || value < 0)
        return fieldError(key, "is not a number of 0 or more");
    return std::optional<double>{value};
}

} // namespace

foundation::Result<CreativeDescription> parseCreative(const json& object) {
    if (!object.is_object())
        return Error{ErrorKind::corrupt, "an ad is not a JSON object"};
    CreativeDescription description;
    const auto identifier = VELMORA_TRY(optionalText(object, "id"));
    if (!identifier)
        return fieldError("id", "is missing");
    description.identifier = *identifier;

    // The list must be non-empty. Each entry must be text that adFormatNamed recognises; a number
    // or an unknown name rejects the whole ad. Duplicate names are kept as they are.
    const auto formats = object.find("formats");
    if (formats == object.end() || !formats->is_array() || formats->empty())
        return fieldError("formats", "is not a list of formats");
    for (const auto& name : *formats) {
        const auto format =
            name.is_string() ? adFormatNamed(name.get<std::string>()) : std::optional<AdFormat>{};
        if (!format)
            return fieldError("formats", "names a format other than banner, interstitial, native");
        description.formats.push_back(*format);
    }

    // Headline and destination fall back to "" rather than staying unset, so checkServes tests
    // native by the headline's emptiness.
    description.headline = VELMORA_TRY(optionalText(object, "headline")).value_or("");
    description.body = VELMORA_TRY(optionalText(object, "body"));
    description.callToAction = VELMORA_TRY(optionalText(object, "callToAction"));
    description.advertiser = VELMORA_TRY(optionalText(object, "advertiser"));
    description.store = VELMORA_TRY(optionalText(object, "store"));
    description.price = VELMORA_TRY(optionalText(object, "price"));
    description.starRating = VELMORA_TRY(optionalNumber(object, "starRating"));
    description.icon = VELMORA_TRY(optionalText(object, "icon"));
    description.banner = VELMORA_TRY(optionalText(object, "banner"));
    description.fullScreen = VELMORA_TRY(optionalText(object, "fullScreen"));
    description.destination = VELMORA_TRY(optionalText(object, "destination")).value_or("");

    // A null "media" counts as absent. An object that is present must carry a non-empty "image",
    // while its aspect ratio may stay unset and its video length defaults to 0.
    if (const auto media = object.find("media"); media != object.end() && !media->is_null()) {
        if (!media->is_object())
            return fieldError("media", "is not an object");
        description.media = VELMORA_TRY(optionalText(*media, "image"));
        if (!description.media)
            return fieldError("media.image", "is missing");
        description.mediaAspectRatio = VELMORA_TRY(optionalNumber(*media, "aspectRatio"));
        description.videoSeconds = VELMORA_TRY(optionalNumber(*media, "videoSeconds")).value_or(0);
    }
    return description;
}

foundation::Result<std::optional<CreativeDescription>> parseAdAnswer(std::string_view body) {
    const Error notAnAnswer{ErrorKind::corrupt, "not an ad answer (JSON with \"fill\")"};
    const auto document = foundation::parseJson(body, {});
    // A parse failure keeps the parser's error kind; only its message is prefixed.
    if (!document)
        return Error{document.error().kind, notAnAnswer.message + "; " + document.error().message};
    const auto& json = document.value();
    if (!json.is_object())
        return notAnAnswer;
    const auto fill = json.find("fill");
    if (fill == json.end() || !fill->is_boolean())
        return notAnAnswer;
    // "fill": false is an answer with no ad: an empty optional, not an error, whatever "ad" holds.
    if (!fill->get<bool>())
        return std::optional<CreativeDescription>{};
    const auto ad = json.find("ad");
    // A missing "ad" goes through parseCreative as a default Json value, so its error comes from
    // the same checks as a malformed ad and carries the same prefix.
    auto description = parseCreative(ad == json.end() ? foundation::Json() : *ad);
    if (!description)
        return std::move(description).error().prefixed("the ad is unusable: ");
    return std::optional<CreativeDescription>{std::move(description).value()};
}

bool checkServes(const CreativeDescription& description, AdFormat format) {
    // A format the description does not list is refused even when the assets for it are present.
    if (std::ranges::find(description.formats, format) == description.formats.end())
        return false;
    switch (format) {
    case AdFormat::native:
        return !description.headline.empty();
    case AdFormat::banner:
        return description.banner.has_value();
    case AdFormat::interstitial:
        return description.fullScreen.has_value();
    }
    // Reached only for a value outside the three enumerators.
    return false;
}

foundation::Result<graphics::ImagePtr> decodeCreativeImage(const foundation::Data& bytes,
                                                           const std::string& what) {
    graphics::DecodeOptions options;
    options.scale = 2;
    options.pixelLimit = creativePixelLimit;
    auto image = graphics::decodeImage(bytes, options);
    if (image)
        return image.value();
    // A picture that is not an image at all is a damaged creative to the ad's reader.
    auto kind = image.error().kind;
    // Kinds other than tooLarge and truncated become `corrupt`; an undecodable or unknown format,
    // for instance, reaches the ad's reader as a damaged creative.
    if (kind != ErrorKind::tooLarge && kind != ErrorKind::truncated)
        kind = ErrorKind::corrupt;
    return Error{kind, "the ad's picture " + what + " cannot be shown: " + image.error().message};
}

foundation::Result<AdCreative> assembleCreative(const CreativeDescription& description,
                                                AdFormat format, const PictureLoader& load) {
    // An unset reference gives a null ImagePtr without calling `load`; a loader error is returned
    // from assembleCreative.
    auto picture =
        [&](const std::optional<std::string>& reference) -> foundation::Result<graphics::ImagePtr> {
        if (!reference)
            return graphics::ImagePtr{};
        return load(*reference);
    };
    AdCreative creative;
    creative.identifier = description.identifier;
    creative.headline = description.headline;
    creative.body = description.body;
    creative.callToAction = description.callToAction;
    creative.advertiser = description.advertiser;
    creative.store = description.store;
    creative.price = description.price;
    creative.starRating = description.starRating;
    creative.videoSeconds = description.videoSeconds;
    creative.destination = description.destination;
    // Pictures of the other formats are never requested and stay null.
    switch (format) {
    case AdFormat::native:
        creative.icon = VELMORA_TRY(picture(description.icon));
        creative.media = VELMORA_TRY(picture(description.media));
        // A stated ratio wins even without a media picture. Otherwise it is the picture's width
        // over height in points: 382 by 200 gives 1.91. With no media picture or a height of zero,
        // the ratio stays 0.
        if (description.mediaAspectRatio) {
            creative.mediaAspectRatio = *description.mediaAspectRatio;
        } else if (creative.media && creative.media->size().height > 0) {
            const auto size = creative.media->size();
            creative.mediaAspectRatio = size.width / size.height;
        }
        break;
    case AdFormat::banner:
        creative.icon = VELMORA_TRY(picture(description.icon));
        creative.banner = VELMORA_TRY(picture(description.banner));
        break;
    case AdFormat::interstitial:
        creative.fullScreen = VELMORA_TRY(picture(description.fullScreen));
        break;
    }
    return creative;
}

} // namespace adsdk
