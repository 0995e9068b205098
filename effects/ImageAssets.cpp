/*
 * Looks up a named bundle image at the main screen's scale, and wraps a picture as an upright
 * source with smooth output scaling off.
 */
#include "effects/ImageAssets.h"

#include "platform/foundation/Device.h"
#include "platform/graphics/NamedImage.h"

graphics::ImagePtr effects::imageAsset(std::string_view name) {
    return graphics::namedImage(name, foundation::Device::mainScreen().scale);
}

std::shared_ptr<filters::PictureInput> effects::makeStillPicture(const graphics::ImagePtr& image) {
    return std::make_shared<filters::PictureInput>(image, false, filters::ImageOrientation::up);
}
