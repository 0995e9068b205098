//===- editors/ArtCartoonScene.h - The style editor's interface files -----===//
//
// The storyboard scene "ArtCartoonVC", laid out for a 390 x 844 screen, for the
// application's storyboard to include: the picture aspect-fit on a light grey
// ground between the navigation bar and the strip of 70-point style
// thumbnails at the bottom; over the picture's lower part, a white panel at 90%
// with the three saturation presets ("Clear", "Screen", "Overlay", tagged 0, 1
// and 2) and the "Blend" slider (0 to 1, at 1: the styled picture alone).
// `registerArtCartoonNibs` registers the nib "ArtCartoonCell" once at start-up.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/ui/app/Storyboard.h"

#include <map>
#include <string>

namespace editors {

std::map<std::string, ui::Storyboard::Scene, std::less<>> artCartoonScenes();

void registerArtCartoonNibs();

} // namespace editors
