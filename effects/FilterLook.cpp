/*
 * Runs the editor's adjustments and the whole look on a picture. `connectAdjustments` takes the
 * "DissolveBlend" entry out of the adjustments and groups the remaining steps. It wires still
 * pictures of the source and texture into the blend, then the group, then the sink, and returns
 * the pictures to process. `FilterLook::apply` first runs the catalogue filter's still chain
 * through `effects::filteredPicture`. It then runs the adjustments and collects the delivered
 * image in a local.
 */
#include "effects/FilterLook.h"

#include "effects/FilteredPicture.h"
#include "effects/ImageAssets.h"

namespace {

std::shared_ptr<filters::OperationGroup> groupOf(const std::vector<FilterData>& steps) {
    const auto operations = FilterDataModel::operations(steps);
    if (!operations)
        return nullptr;
    return FilterDataModel::makeOperationGroup(*operations);
}

} // namespace

AdjustmentGraph effects::connectAdjustments(std::map<std::string, FilterData> adjustments,
                                            const graphics::ImagePtr& source,
                                            const std::shared_ptr<filters::ImageConsumer>& sink) {
    // Extracting the blend removes it from the map, so it is not made again inside the group.
    const auto blendEntry =
        adjustments.extract(std::string(effects::rawValue(FilterOperationName::DissolveBlend)));
    std::vector<FilterData> steps;
    // Steps follow the map's key order, so "BrightnessAdjustment", "ContrastAdjustment" and
    // "SaturationAdjustment" are grouped in that order.
    for (auto& [name, step] : adjustments)
        steps.push_back(std::move(step));
    const auto group = groupOf(steps);

    if (!blendEntry) {
        // With no blend and no usable step, the graph is empty and `showsSource` is false.
        if (!group)
            return {};
        auto input = effects::makeStillPicture(source);
        filters::connect(input, group);
        filters::connect(group, sink);
        return {{input}};
    }
    const auto& properties = blendEntry.mapped().listProperty;
    // The editor writes a blend adjustment only with a texture name; one without
    // shows the unblended source, as a missing texture does.
    const auto textureName =
        effects::firstString(properties, effects::rawValue(FilterPropertyKey::texture_image_name));
    const auto textureImage = textureName ? effects::imageAsset(*textureName) : nullptr;
    // The source is the result, so the graph reports `showsSource` with nothing to process.
    if (!textureImage)
        return {{}, true};
    auto blend =
        effects::makeBlend(effects::rawValue(FilterOperationName::DissolveBlend), properties);
    auto sourcePicture = effects::makeStillPicture(source);
    auto texturePicture = effects::makeStillPicture(textureImage);
    // The source is connected first so it is the blend's first input and the texture its second.
    filters::connect(sourcePicture, blend);
    filters::connect(texturePicture, blend);
    if (group) {
        filters::connect(blend, group);
        filters::connect(group, sink);
    } else {
        filters::connect(blend, sink);
    }
    // The pictures are returned in connection order, source then texture, and are processed in
    // that order.
    return {{sourcePicture, texturePicture}};
}

graphics::ImagePtr FilterLook::apply(const graphics::ImagePtr& picture) const {
    const auto filtered = filter ? effects::filteredPicture(*filter, picture) : picture;
    if (!filtered)
        return nullptr;
    graphics::ImagePtr adjusted;
    auto output = std::make_shared<filters::PictureOutput>();
    output->setImageAvailableCallback(
        [&adjusted](const graphics::ImagePtr& image) { adjusted = image; });
    const auto graph = effects::connectAdjustments(adjustments, filtered, output);
    // This covers both an adjustment-free look and a missing texture; either way the filtered
    // picture is the result.
    if (graph.sources.empty())
        return filtered;
    for (const auto& source : graph.sources)
        source->processImage();
    return adjusted;
}
