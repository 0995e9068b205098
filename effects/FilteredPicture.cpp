/*
 * Runs a filter's chain on one still picture and keeps whatever image the chain's output hands to
 * its callback.
 */
#include "effects/FilteredPicture.h"

#include "effects/ImageAssets.h"

graphics::ImagePtr effects::filteredPicture(FilterDataModel& filter,
                                            const graphics::ImagePtr& picture) {
    graphics::ImagePtr result;
    auto output = std::make_shared<filters::PictureOutput>();
    // The lambda captures the local by reference, so only a delivery made during apply() reaches
    // the answer.
    output->setImageAvailableCallback(
        [&result](const graphics::ImagePtr& image) { result = image; });
    filter.apply(effects::makeStillPicture(picture), output);
    return result;
}
