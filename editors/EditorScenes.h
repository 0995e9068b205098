//===- editors/EditorScenes.h - The editing screens' interface files -------===//
//
// The storyboard scenes of the editing screens, laid out for a 390 x 844
// screen, for the application's storyboard to include:
//  - "FilterImageVC": the picture on a light grey ground between the bar and
//    the strip of 70-point thumbnails; the adjustment board (hidden at first)
//    floats over the picture's lower part, a white panel with the rows
//    "Brightness", "Contrast", "Saturation" and "Blend";
//  - "PictureFrameVC": the frame area (the zoomable picture under the frame)
//    centred on the grey ground, the strip of frames below; its cells are the
//    "FrameCell" prototype;
//  - "ResultImageVC": the picture above the native-ad container, which is as
//    wide and as tall as the screen is wide (the medium template).
// `registerEditorNibs` registers the nib "FilterCell" once at start-up.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/ui/app/Storyboard.h"

#include <map>
#include <string>

namespace editors {

std::map<std::string, ui::Storyboard::Scene, std::less<>> editorScenes();

void registerEditorNibs();

} // namespace editors
