//===- app/MainStoryboard.h - The storyboard "Main" and the launch ---------===//
//
// The storyboard "Main" builds the window's shape: its initial scene is the
// side-menu container, whose menu is "MenuVC" and whose content is a
// navigation controller with "HomeVC" at its root. It also holds the scenes
// the shell's screens open: "AboutVC", "PolicyAndTermVC", "ComingSoonVC".
// The scenes of other screens ("FilterImageVC", "ArtCartoonVC", "AlbumVC",
// "SketchCameraVC", ...) come from their folders: the editing screens'
// scenes are included here, the others are handed in by whoever assembles
// the program (and may replace any scene).
//
// The manifest maps the configuration "Default Configuration" to the class
// "SceneDelegate" and the storyboard "Main". `launchApplication` registers
// both and launches with an AppDelegate.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/ui/app/Application.h"
#include "platform/ui/app/Storyboard.h"

#include <map>
#include <string>

using SceneMap = std::map<std::string, ui::Storyboard::Scene, std::less<>>;

namespace app {

// The shell's own scenes, keyed by identifier.
SceneMap shellScenes();

// Registers "Main" with the shell's scenes and `otherScenes` (which may replace them).
void registerMainStoryboard(const SceneMap& otherScenes = {});

ui::InfoManifest applicationManifest();

// Registers the storyboard, the scene delegate class, and launches.
bool launchApplication(const SceneMap& otherScenes = {});

} // namespace app
