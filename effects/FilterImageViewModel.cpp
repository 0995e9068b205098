#include "effects/FilterImageViewModel.h"

#include "effects/ImageAssets.h"
#include "effects/ListSketchRefactor.h"
#include "effects/WorkingCopy.h"

namespace {

std::shared_ptr<filters::PictureOutput> makeDeliveringOutput() {
    auto output = std::make_shared<filters::PictureOutput>();
    output->setOnlyCaptureNextFrame(false);
    return output;
}

} // namespace

FilterImageViewModel::FilterImageViewModel() {
    listFilterDataModel =
        ListSketchRefactor::shared().filters.value_or(std::vector<FilterDataModelPtr>{});
    if (!listFilterDataModel.empty())
        selectedFilterDataModel = listFilterDataModel.front();
    loadCustomizableFilters();
}

void FilterImageViewModel::setOriginImage(graphics::ImagePtr image) {
    m_originImage = std::move(image);
    if (!m_originImage)
        return;
    reportFinalResult(m_originImage);
    originImageClone = workingCopy(m_originImage);
}

void FilterImageViewModel::applySelectedFilter() {
    // The editor sets a photo before it applies anything; without a photo or a
    // catalogue there is nothing to run.
    if (!selectedFilterDataModel || !originImageClone)
        return;
    auto input = makeStillPicture(originImageClone);
    auto output = makeDeliveringOutput();
    output->setImageAvailableCallback([self = shared_from_this()](const graphics::ImagePtr& image) {
        self->filteredImage = image;
        self->reportFinalResult(image);
    });
    selectedFilterDataModel->apply(input, output);
}

void FilterImageViewModel::loadCustomizableFilters() {
    if (!selectedFilterDataModel || !selectedFilterDataModel->customFilters)
        return;
    const auto& steps = *selectedFilterDataModel->customFilters;
    const auto dataByName = FilterDataModel::filterDataDictionary(steps);
    if (!dataByName)
        return;
    customizableFilterData = *dataByName;
    if (const auto operationsByName = FilterDataModel::operationDictionary(steps))
        for (const auto& [name, operation] : *operationsByName)
            customizableFilters[name] = operation;
}

void FilterImageViewModel::applyCustomizations() {
    const graphics::ImagePtr source = filteredImage;
    if (!source)
        return;
    auto adjustments = customizableFilterData_toCustom;
    const auto blendEntry =
        adjustments.extract(std::string(rawValue(FilterOperationName::DissolveBlend)));
    std::vector<FilterData> steps;
    for (auto& [name, step] : adjustments)
        steps.push_back(std::move(step));
    const auto group = operationGroup(steps);

    if (blendEntry) {
        applyDissolveBlend(blendEntry.mapped().listProperty, group, source);
        return;
    }
    if (!group)
        return;
    auto input = makeStillPicture(source);
    auto output = makeFinalResultOutput();
    filters::connect(input, group);
    filters::connect(group, output);
    input->processImage();
}

std::shared_ptr<filters::OperationGroup>
FilterImageViewModel::operationGroup(const std::vector<FilterData>& steps) {
    const auto operations = FilterDataModel::operations(steps);
    if (!operations)
        return nullptr;
    return FilterDataModel::makeOperationGroup(*operations);
}

void FilterImageViewModel::applyDissolveBlend(const std::vector<Property>& properties,
                                              const std::shared_ptr<filters::OperationGroup>& group,
                                              const graphics::ImagePtr& source) {
    auto blend = makeBlend(rawValue(FilterOperationName::DissolveBlend), properties);
    auto sourcePicture = makeStillPicture(source);
    // The editor writes a blend adjustment only with a texture name; one without
    // shows the unblended source, as a missing texture does.
    const auto textureName =
        firstString(properties, rawValue(FilterPropertyKey::texture_image_name));
    const auto textureImage = textureName ? imageAsset(*textureName) : nullptr;
    if (!textureImage) {
        reportFinalResult(source);
        return;
    }
    auto texturePicture = makeStillPicture(textureImage);
    auto output = makeFinalResultOutput();

    filters::connect(sourcePicture, blend);
    filters::connect(texturePicture, blend);
    if (group) {
        filters::connect(blend, group);
        filters::connect(group, output);
    } else {
        filters::connect(blend, output);
    }
    sourcePicture->processImage();
    texturePicture->processImage();
}

void FilterImageViewModel::reportFinalResult(graphics::ImagePtr image) {
    filteredImageFinalResult = std::move(image);
    if (onFilteredImageChanged)
        onFilteredImageChanged();
}

std::shared_ptr<filters::PictureOutput> FilterImageViewModel::makeFinalResultOutput() {
    auto output = makeDeliveringOutput();
    output->setImageAvailableCallback([self = shared_from_this()](const graphics::ImagePtr& image) {
        self->reportFinalResult(image);
    });
    return output;
}
