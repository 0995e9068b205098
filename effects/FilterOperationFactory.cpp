/*
 * Turns catalogue steps into configured filter operations of the platform filters library. Each
 * parameter is read from the first property of its key. A parameter that is absent leaves the
 * operation's own setting. Blend and lookup steps also load a named bundle picture, connect it and
 * process it at once. A named picture that is missing from the bundle makes the step fail with
 * null, while an unnamed one leaves the operation without that picture.
 */
#include "effects/FilterOperationFactory.h"

#include "effects/ImageAssets.h"
#include "platform/filters/Blends.h"
#include "platform/filters/ColorAdjustments.h"
#include "platform/filters/EdgeDetection.h"
#include "platform/filters/LookupFilter.h"
#include "platform/filters/PaintingFilters.h"
#include "platform/filters/Vignette.h"

#include <functional>

namespace {

using Properties = std::vector<Property>;

// The match is exact and case-sensitive. An absent word, or one such as "Red", falls through to
// black.
filters::Color colorOfWord(const std::optional<std::string>& word) {
    if (word == "white")
        return filters::Color::white();
    if (word == "blue")
        return {0, 0, 1, 1};
    if (word == "red")
        return {1, 0, 0, 1};
    if (word == "green")
        return {0, 1, 0, 1};
    if (word == "transparent")
        return filters::Color::transparent();
    return filters::Color::black();
}

// Calls `set` with the parameter's number when the first property of its name has one.
void setFloat(const Properties& properties, FilterPropertyKey key,
              const std::function<void(float)>& set) {
    // A missing property or one without a number leaves the setter uncalled.
    if (const auto value = effects::firstFloat(properties, effects::rawValue(key)))
        set(*value);
}

void setColor(const Properties& properties, const std::function<void(filters::Color)>& set) {
    // Colour is always read from the `color` key, whichever operation calls this.
    if (const auto value = color(properties, FilterPropertyKey::color))
        set(*value);
}

// Only `missing` makes a step fail; `unnamed` keeps the operation without its picture.
enum class Picture { found, unnamed, missing };

// The texture picture for a blend, connected to its first input and processed once.
Picture attachTexture(const Properties& properties, const FilterOperation& blend) {
    const auto name =
        effects::firstString(properties, effects::rawValue(FilterPropertyKey::texture_image_name));
    // Without a texture name the blend is still returned, with no picture connected.
    if (!name)
        return Picture::unnamed;
    const auto image = effects::imageAsset(*name);
    if (!image)
        return Picture::missing;
    const auto texture = effects::makeStillPicture(image);
    // Connected here, the texture becomes the blend's first input. The previous stage, wired later
    // by the group's `chainOperations`, becomes its second.
    filters::connect(texture, blend);
    // The texture is processed once, right after it is connected.
    texture->processImage();
    return Picture::found;
}

Picture attachLookupImage(const Properties& properties, filters::LookupFilter& lookup) {
    const auto name =
        effects::firstString(properties, effects::rawValue(FilterPropertyKey::lookup_image_name));
    if (!name)
        return Picture::unnamed;
    const auto image = effects::imageAsset(*name);
    if (!image)
        return Picture::missing;
    // The lookup filter takes the picture as its table. The table is then read back through
    // `lookupImage()` and processed once.
    lookup.setLookupImage(effects::makeStillPicture(image));
    if (const auto table = lookup.lookupImage())
        table->processImage();
    return Picture::found;
}

// A blend step made into an operation: its texture is the blend's first input.
FilterOperation makeTexturedBlend(FilterOperationName name, const Properties& properties) {
    auto blend = effects::makeBlend(effects::rawValue(name), properties);
    // When the name is no blend, `attachTexture` is not reached because of the short-circuit.
    if (!blend || attachTexture(properties, blend) == Picture::missing)
        return nullptr;
    return blend;
}

FilterOperation makeLookup(const Properties& properties) {
    auto lookup = std::make_shared<filters::LookupFilter>();
    // An unnamed lookup image keeps the filter with no table; only a missing one drops the step.
    if (attachLookupImage(properties, *lookup) == Picture::missing)
        return nullptr;
    setFloat(properties, FilterPropertyKey::intensity, [&](float v) { lookup->setIntensity(v); });
    return lookup;
}

} // namespace

FilterOperation effects::makeBlend(std::string_view filterName,
                                   const std::vector<Property>& properties) {
    if (filterName == effects::rawValue(FilterOperationName::HardLightBlend))
        return filters::BasicOperation::make("hardLightBlendFragment", 2);
    // Any other name gives null, which `planChain` reports as `unknownBlend`.
    if (filterName != effects::rawValue(FilterOperationName::DissolveBlend))
        return nullptr;
    auto dissolve = std::make_shared<filters::DissolveBlend>();
    // `mix` is set only when the step gives a number for it.
    setFloat(properties, FilterPropertyKey::mix, [&](float v) { dissolve->setMix(v); });
    return dissolve;
}

std::optional<filters::Color> color(const std::vector<Property>& properties,
                                    FilterPropertyKey key) {
    // Without the property the result is absent and the colour setter is not called. A property
    // that is present but has no known word gives black.
    const Property* property = effects::firstProperty(properties, effects::rawValue(key));
    if (!property)
        return std::nullopt;
    return colorOfWord(property->valueString);
}

FilterOperation effects::makeFilterOperation(FilterOperationName filterIndex,
                                             const std::vector<Property>& properties) {
    using Key = FilterPropertyKey;
    // Each case makes a fresh operation and sets only the parameters its step provides.
    switch (filterIndex) {
    case FilterOperationName::SketchFilter: {
        auto sketch = std::make_shared<filters::SketchFilter>();
        setFloat(properties, Key::edgeStrength, [&](float v) { sketch->setEdgeStrength(v); });
        return sketch;
    }
    case FilterOperationName::ThresholdSketchFilter: {
        auto sketch = std::make_shared<filters::ThresholdSketchFilter>();
        setFloat(properties, Key::edgeStrength, [&](float v) { sketch->setEdgeStrength(v); });
        setFloat(properties, Key::threshold, [&](float v) { sketch->setThreshold(v); });
        return sketch;
    }
    case FilterOperationName::ToonFilter: {
        auto toon = std::make_shared<filters::ToonFilter>();
        setFloat(properties, Key::quantizationLevels,
                 [&](float v) { toon->setQuantizationLevels(v); });
        setFloat(properties, Key::threshold, [&](float v) { toon->setThreshold(v); });
        return toon;
    }
    case FilterOperationName::Vignette: {
        auto vignette = std::make_shared<filters::Vignette>();
        // The vignette colour comes from the shared `color` key, as in `setColor`.
        setColor(properties, [&](filters::Color c) { vignette->setColor(c); });
        setFloat(properties, Key::start, [&](float v) { vignette->setStart(v); });
        setFloat(properties, Key::end, [&](float v) { vignette->setEnd(v); });
        return vignette;
    }
    case FilterOperationName::PrewittEdgeDetection: {
        auto prewitt = std::make_shared<filters::PrewittEdgeDetection>();
        setFloat(properties, Key::edgeStrength, [&](float v) { prewitt->setEdgeStrength(v); });
        return prewitt;
    }
    case FilterOperationName::MonochromeFilter: {
        auto monochrome = std::make_shared<filters::MonochromeFilter>();
        setColor(properties, [&](filters::Color c) { monochrome->setColor(c); });
        setFloat(properties, Key::intensity, [&](float v) { monochrome->setIntensity(v); });
        return monochrome;
    }
    case FilterOperationName::BrightnessAdjustment: {
        auto brightness = std::make_shared<filters::BrightnessAdjustment>();
        setFloat(properties, Key::brightness, [&](float v) { brightness->setBrightness(v); });
        return brightness;
    }
    case FilterOperationName::ContrastAdjustment: {
        auto contrast = std::make_shared<filters::ContrastAdjustment>();
        setFloat(properties, Key::contrast, [&](float v) { contrast->setContrast(v); });
        return contrast;
    }
    case FilterOperationName::SaturationAdjustment: {
        auto saturation = std::make_shared<filters::SaturationAdjustment>();
        setFloat(properties, Key::saturation, [&](float v) { saturation->setSaturation(v); });
        return saturation;
    }
    // Blends reached through step lists get their texture here. `planChain` calls `makeBlend`
    // directly and connects the texture itself.
    case FilterOperationName::DissolveBlend:
    case FilterOperationName::HardLightBlend:
        return makeTexturedBlend(filterIndex, properties);
    case FilterOperationName::LookupFilter:
        return makeLookup(properties);
    case FilterOperationName::AutoLevelsFilter: {
        auto levels = std::make_shared<filters::AutoLevelsFilter>();
        setFloat(properties, Key::intensity, [&](float v) { levels->setIntensity(v); });
        return levels;
    }
    case FilterOperationName::KuwaharaFilter: {
        auto kuwahara = std::make_shared<filters::KuwaharaFilter>();
        setFloat(properties, Key::radius, [&](float v) { kuwahara->setRadius(v); });
        return kuwahara;
    }
    case FilterOperationName::ToneSketchFilter: {
        auto sketch = std::make_shared<filters::ToneSketchFilter>();
        setFloat(properties, Key::edgeStrength, [&](float v) { sketch->setEdgeStrength(v); });
        setFloat(properties, Key::intensity, [&](float v) { sketch->setIntensity(v); });
        return sketch;
    }
    case FilterOperationName::CelShadeFilter: {
        auto shade = std::make_shared<filters::CelShadeFilter>();
        setFloat(properties, Key::quantizationLevels,
                 [&](float v) { shade->setQuantizationLevels(v); });
        setFloat(properties, Key::threshold, [&](float v) { shade->setThreshold(v); });
        return shade;
    }
    }
    // An enum value handled by no case gives null, and `operations` then skips that step.
    return nullptr;
}
