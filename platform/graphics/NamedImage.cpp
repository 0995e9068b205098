/*
 * Finds, loads and caches the pictures named in the bundle's assets/images folder. `namedImage`
 * first rejects bad scales, then looks in a process-wide map keyed by name and exact scale. On a
 * miss it calls `loadNamedImage`, which tries the SVG, then the scaled PNG, then the plain PNG. A
 * failure is stored as null, so each failing name and scale is printed once. The mutex is held
 * only around the lookup and the insertion, never while loading.
 */
#include "platform/graphics/NamedImage.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Console.h"
#include "platform/graphics/ImageDecoder.h"
#include "platform/graphics/SvgImage.h"

#include <cmath>
#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace graphics {

namespace {

constexpr std::string_view imagesFolder = "assets/images";

foundation::Result<ImagePtr> loadNamedImage(const std::string& name, double scale) {
    const foundation::Bundle bundle = foundation::Bundle::main();
    if (const auto svg = bundle.path(name, "svg", imagesFolder))
        return renderSvgFile(*svg, scale);
    const double wholeScale = std::round(scale);
    if (wholeScale >= 2 && wholeScale == scale) {
        const std::string scaled = name + "@" + std::to_string(static_cast<int>(wholeScale)) + "x";
        if (const auto png = bundle.path(scaled, "png", imagesFolder))
            return decodeImageFile(*png, {.scale = wholeScale});
    }
    if (const auto png = bundle.path(name, "png", imagesFolder))
        return decodeImageFile(*png);
    return foundation::Error{foundation::ErrorKind::notFound, "no such picture in the bundle"};
}

} // namespace

ImagePtr namedImage(std::string_view name, double scale) {
    static std::mutex mutex;
    static std::map<std::pair<std::string, double>, ImagePtr> cache;

    // The negated comparison also rejects NaN, because NaN > 0 is false. Rejected scales are not
    // cached, so they are reported on every call.
    if (!(scale > 0) || !std::isfinite(scale)) {
        foundation::consolePrint("Named image \"" + std::string(name) +
                                 "\": the scale must be positive");
        return nullptr;
    }
    // The key uses the exact double, so 2.0 and 2.0000001 load and cache separately.
    std::pair<std::string, double> key{std::string(name), scale};
    {
        std::lock_guard lock(mutex);
        if (const auto found = cache.find(key); found != cache.end())
            return found->second;
    }
    ImagePtr image;
    if (auto loaded = loadNamedImage(key.first, scale)) {
        image = std::move(loaded).value();
    } else {
        foundation::consolePrint("Named image \"" + key.first + "\": " + loaded.error().message);
    }
    // Two threads asking at once both load; the first to finish is kept, so
    // every later caller gets one and the same object.
    std::lock_guard lock(mutex);
    // `try_emplace` keeps an entry that is already there and discards this thread's image.
    return cache.try_emplace(std::move(key), std::move(image)).first->second;
}

} // namespace graphics
