//===- tools/Textures.h - Paper, canvas and grain pictures ------------------===//
//
// The textures the catalogue's blends name. Hard-light textures sit around a
// neutral mid grey (hard light with 0.5 leaves a picture as it is), so only their
// grain, weave or folds show; pencil and hatching textures sit above it between
// strokes, so strokes show in shaded areas and white paper stays white; the raw
// canvas is tinted, to give white its colour. Dissolve textures are
// real-looking papers.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/graphics/Image.h"

#include <string>
#include <vector>

namespace assets {

struct NamedPicture {
    std::string name;
    graphics::ImagePtr picture;
};

std::vector<NamedPicture> makeTextures();

} // namespace assets
