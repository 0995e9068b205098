//===- app/SceneInputs.h - Handing a picture to a scene by identifier ------===//
//
// The home screen opens editors it does not know by class: their scenes are
// found by storyboard identifier, and each scene's class is registered here
// with how its picture field `imageSeleted` is set. A screen class with that
// field registers itself with one line:
//
//     registerImageSeletedInput<FilterImageVC>("FilterImageVC");
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/graphics/Image.h"
#include "platform/ui/controllers/ViewController.h"

#include <functional>
#include <string>
#include <string_view>

// Sets the screen's picture; answers false when the screen is not of the class.
using ImageSeletedSetter = std::function<bool(ui::ViewController& screen, graphics::ImagePtr)>;

namespace app {

void registerImageSeletedSetter(std::string identifier, ImageSeletedSetter setter);

// Sets `imageSeleted` of a screen instantiated from the scene `identifier`;
// answers false when the scene's class is not registered or does not match.
bool setImageSeleted(std::string_view identifier, ui::ViewController& screen,
                     graphics::ImagePtr image);

template <typename Screen> void registerImageSeletedInput(std::string identifier) {
    app::registerImageSeletedSetter(std::move(identifier),
                                    [](ui::ViewController& screen, graphics::ImagePtr image) {
                                        auto* typed = dynamic_cast<Screen*>(&screen);
                                        if (!typed)
                                            return false;
                                        typed->imageSeleted = std::move(image);
                                        return true;
                                    });
}

} // namespace app
