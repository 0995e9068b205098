//===- tools/PhotoLikeScenes.h - Pictures that behave like photographs -----===//
//
// Looks are judged, and tested, on the kinds of photo people bring: a face, an
// overcast street under a plain sky, a landscape, a dark room, a foggy
// low-contrast view and a page of text. No such photos may be shipped, so
// these are painted from code: soft shading, smooth gradients, textures and a
// little sensor noise, which is what makes filters band, blotch or go blank on
// real photos where a flat test card would not. Three more are kinds of photo
// those six lack: a close-up of fur, fine texture everywhere, where line looks
// scribble black and muted tints run together; a floodlit rocket under a night
// sky; and a black-and-white photograph, where colour looks and grey looks can
// differ only by tone, contrast and grain.
//
// Painting is deterministic and works at any size; the same size gives the
// same pixels.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/graphics/Image.h"

#include <span>
#include <string_view>

namespace assets {

enum class PhotoLikeScene {
    portrait,
    overcastStreet,
    landscape,
    dark,
    lowContrast,
    text,
    fur,
    nightLaunch,
    blackAndWhite
};

// Every scene, in the order above.
std::span<const PhotoLikeScene> allPhotoLikeScenes();

// "portrait", "overcast street", ...
std::string_view sceneName(PhotoLikeScene scene);

// An opaque picture of `width` x `height` pixels at scale 1; null for a size
// that makes no picture.
graphics::ImagePtr paintScene(PhotoLikeScene scene, int width, int height);

} // namespace assets
