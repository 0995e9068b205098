//===- album/AlbumScenes.cpp - The album's storyboard scenes --------------===//
#include "album/AlbumScenes.h"

// Fills the table with both album scenes, keyed by the identifiers the storyboard looks them up
// by.
SceneTable album::albumScenes() {
    SceneTable scenes;
    scenes["AlbumVC"] = album::albumScene();
    scenes["ImageSlideShowVC"] = album::imageSlideShowScene();
    return scenes;
}
