//===- platform/filters/FilterImage.cpp - One picture through one operation ===//

#include "platform/filters/FilterImage.h"

#include "platform/filters/PictureInput.h"
#include "platform/filters/PictureOutput.h"

namespace filters {

graphics::ImagePtr filterImage(const graphics::ImagePtr& image,
                               const std::shared_ptr<ImageConsumer>& entry,
                               const std::shared_ptr<ImageSource>& exit) {
    // Either end missing answers null before any connection is made.
    if (!entry || !exit)
        return nullptr;
    auto input = std::make_shared<PictureInput>(image);
    auto output = std::make_shared<PictureOutput>();
    graphics::ImagePtr result;
    // The callback writes into a local by reference, so the image has to arrive while processImage
    // below runs.
    output->setImageAvailableCallback(
        [&result](const graphics::ImagePtr& filtered) { result = filtered; });
    // Nested so that each connection is removed only if it was made, last made first removed; if
    // either addTarget fails, nothing is processed and result stays null.
    if (input->addTarget(entry)) {
        if (exit->addTarget(output)) {
            input->processImage();
            exit->removeTarget(output);
        }
        input->removeTarget(entry);
    }
    return result;
}

} // namespace filters
