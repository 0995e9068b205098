//===- album/AlbumScenes.cpp - The album's storyboard scenes --------------===//
#include "album/AlbumScenes.h"

SceneTable albumScenes() {
    SceneTable scenes;
    scenes["AlbumVC"] = albumScene();
    scenes["ImageSlideShowVC"] = imageSlideShowScene();
    return scenes;
}
