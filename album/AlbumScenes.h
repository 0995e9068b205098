//===- album/AlbumScenes.h - The album's storyboard scenes ----------------===//
//
// The scenes of the album's screens, by storyboard identifier, for the
// storyboard that hosts them: "AlbumVC" and "ImageSlideShowVC". Each builds its
// controller and, when the view loads, its view tree laid out for the main
// screen (390 x 844), connecting the outlets.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/ui/app/Storyboard.h"

#include <functional>
#include <map>
#include <string>

using SceneTable = std::map<std::string, ui::Storyboard::Scene, std::less<>>;

namespace album {

SceneTable albumScenes();

ui::Storyboard::Scene albumScene();
ui::Storyboard::Scene imageSlideShowScene();

} // namespace album
