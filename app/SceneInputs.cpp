/*
 * Keeps one process-wide map from scene identifier to picture setter. Registering the same
 * identifier again replaces its setter.
 */
#include "app/SceneInputs.h"

#include <map>

namespace {

std::map<std::string, ImageSeletedSetter, std::less<>>& setters() {
    // The `std::less<>` comparator lets a `string_view` look up keys without building a string.
    static std::map<std::string, ImageSeletedSetter, std::less<>> registered;
    return registered;
}

} // namespace

void app::registerImageSeletedSetter(std::string identifier, ImageSeletedSetter setter) {
    setters()[std::move(identifier)] = std::move(setter);
}

bool app::setImageSeleted(std::string_view identifier, ui::ViewController& screen,
                          graphics::ImagePtr image) {
    const auto found = setters().find(identifier);
    return found != setters().end() && found->second(screen, std::move(image));
}
