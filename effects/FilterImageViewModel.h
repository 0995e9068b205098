//===- effects/FilterImageViewModel.h - The sketch editor's state and work ===//
//
// The sketch-filter editor keeps its photo here and lets this object run the
// filters. Work always happens on the photo's working copy (`originImageClone`,
// effects/WorkingCopy.h):
//  - `applySelectedFilter()` runs the selected catalogue filter on the working
//    copy; the result becomes `filteredImage` and `filteredImageFinalResult`;
//  - `loadCustomizableFilters()` reads the selected filter's adjustable steps
//    into `customizableFilterData` (kept as they were when it has none);
//  - `applyCustomizations()` runs the user's adjustments
//    (`customizableFilterData_toCustom`: brightness, contrast, saturation and a
//    textured "DissolveBlend") on `filteredImage`; the blend runs first, the
//    other adjustments after it (effects/FilterLook.h);
//  - `currentLook()` is both stages as a value, for the photo itself at a save.
// Every new `filteredImageFinalResult` is announced through
// `onFilteredImageChanged`, on the thread that produced it: the caller's for the
// photo setter and a missing texture, the framework's delivering thread for
// chain results. Nothing here changes queues or takes locks; call it from the
// main thread.
//
// Made with std::make_shared: a running chain's output holds the view model.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "effects/FilterDataModel.h"
#include "effects/FilterLook.h"
#include "platform/graphics/Image.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class FilterImageViewModel : public std::enable_shared_from_this<FilterImageViewModel> {
public:
    // Takes the catalogue's filters (none when it was never loaded), selects the
    // first and loads its adjustable steps. Nothing is applied yet.
    FilterImageViewModel();

    FilterDataModelPtr selectedFilterDataModel;
    std::vector<FilterDataModelPtr> listFilterDataModel;
    // The selected filter's adjustable steps, by operation name.
    std::map<std::string, FilterData> customizableFilterData;
    // Operations made from those steps, merged over every selection.
    std::map<std::string, FilterOperation> customizableFilters;
    // The user's adjustments, by operation name; written by the editor.
    std::map<std::string, FilterData> customizableFilterData_toCustom;
    graphics::ImagePtr originImageClone;
    graphics::ImagePtr filteredImage;
    graphics::ImagePtr filteredImageFinalResult;
    // Texture of the selected filter's blend adjustment; the editor's to keep.
    std::optional<std::string> currentTextureImageName;
    std::function<void()> onFilteredImageChanged;

    const graphics::ImagePtr& originImage() const { return m_originImage; }
    // Stores the photo; a present one is reported at once, unfiltered, and its
    // working copy made. An absent one changes nothing else.
    void setOriginImage(graphics::ImagePtr image);

    // As above, with a working copy already made (off the main thread, say).
    void setOriginImage(graphics::ImagePtr image, graphics::ImagePtr clone);

    void applySelectedFilter();
    void loadCustomizableFilters();
    void applyCustomizations();

    // The selected filter and the adjustments, to run on another picture: what is
    // on display (nothing before a filter has run).
    FilterLook currentLook() const;

private:
    void reportFinalResult(graphics::ImagePtr image);
    // An output that announces every picture it receives as the final result.
    std::shared_ptr<filters::PictureOutput> makeFinalResultOutput();

    graphics::ImagePtr m_originImage;
};
