//===- tools/LookupTables.h - Colour tables for the lookup operation -------===//
//
// Each table is a 512x512 picture of 8x8 tiles of 64x64: tile n holds blue n/63,
// and within a tile x runs through red and y through green. The identity table
// holds each colour itself; a look's table holds what that colour becomes.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "tools/Textures.h"

#include <vector>

namespace assets {

std::vector<NamedPicture> makeLookupTables();

} // namespace assets
