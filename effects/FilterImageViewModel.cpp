/*
 * Runs the sketch editor's filtering on a working copy of the photo. `applySelectedFilter` runs
 * the selected catalogue filter on that copy, and its delivered result becomes `filteredImage`.
 * `applyCustomizations` then runs the user's adjustments on `filteredImage`. Every result goes
 * through `reportFinalResult`, which sets `filteredImageFinalResult` and fires
 * `onFilteredImageChanged`. Output callbacks capture `shared_from_this()`, so the object must be
 * owned by a `shared_ptr`, and each running output keeps it alive.
 */
#include "effects/FilterImageViewModel.h"

#include "effects/ImageAssets.h"
#include "effects/ListSketchRefactor.h"
#include "effects/WorkingCopy.h"

namespace {

std::shared_ptr<filters::PictureOutput> makeDeliveringOutput() {
    auto output = std::make_shared<filters::PictureOutput>();
    // With this false the output delivers every picture it receives, not only the next one.
    output->setOnlyCaptureNextFrame(false);
    return output;
}

} // namespace

FilterImageViewModel::FilterImageViewModel() {
    // A catalogue that was never loaded gives an empty list, which leaves no selection and no
    // adjustable steps.
    listFilterDataModel =
        ListSketchRefactor::shared().filters.value_or(std::vector<FilterDataModelPtr>{});
    if (!listFilterDataModel.empty())
        selectedFilterDataModel = listFilterDataModel.front();
    loadCustomizableFilters();
}

void FilterImageViewModel::setOriginImage(graphics::ImagePtr image) {
    // A working copy is made only for a present image; a null image reaches the other overload,
    // which stops early.
    auto clone = image ? effects::workingCopy(image) : nullptr;
    setOriginImage(std::move(image), std::move(clone));
}

void FilterImageViewModel::applySelectedFilter() {
    // The editor sets a photo before it applies anything; without a photo or a
    // catalogue there is nothing to run.
    if (!selectedFilterDataModel || !originImageClone)
        return;
    auto input = effects::makeStillPicture(originImageClone);
    auto output = makeDeliveringOutput();
    // `filteredImage` is set before the report so observers see both fields updated.
    output->setImageAvailableCallback([self = shared_from_this()](const graphics::ImagePtr& image) {
        self->filteredImage = image;
        self->reportFinalResult(image);
    });
    selectedFilterDataModel->apply(input, output);
}

void FilterImageViewModel::loadCustomizableFilters() {
    // Without adjustable steps, `customizableFilterData` keeps its previous contents.
    if (!selectedFilterDataModel || !selectedFilterDataModel->customFilters)
        return;
    const auto& steps = *selectedFilterDataModel->customFilters;
    const auto dataByName = FilterDataModel::filterDataDictionary(steps);
    if (!dataByName)
        return;
    // The step map is replaced as a whole. Operations are then written into `customizableFilters`
    // without clearing it, so entries from earlier selections remain.
    customizableFilterData = *dataByName;
    if (const auto operationsByName = FilterDataModel::operationDictionary(steps))
        for (const auto& [name, operation] : *operationsByName)
            customizableFilters[name] = operation;
}

void FilterImageViewModel::applyCustomizations() {
    const graphics::ImagePtr source = filteredImage;
    if (!source)
        return;
    // The adjustments map is passed by value because `connectAdjustments` extracts the blend entry
    // from its own copy.
    const auto graph = effects::connectAdjustments(customizableFilterData_toCustom, source,
                                                   makeFinalResultOutput());
    // A blend whose texture is missing leaves the filtered image shown unadjusted. An empty graph
    // without `showsSource` reports nothing.
    if (graph.showsSource)
        reportFinalResult(source);
    for (const auto& picture : graph.sources)
        picture->processImage();
}

FilterLook FilterImageViewModel::currentLook() const {
    // Until a filter has run, the photo is shown as it is.
    if (!filteredImage)
        return {};
    return {selectedFilterDataModel, customizableFilterData_toCustom};
}

void FilterImageViewModel::setOriginImage(graphics::ImagePtr image, graphics::ImagePtr clone) {
    m_originImage = std::move(image);
    // A null photo is stored, but the working copy and the final result keep their old values.
    if (!m_originImage)
        return;
    // The photo is reported before its working copy is stored.
    reportFinalResult(m_originImage);
    originImageClone = std::move(clone);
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
