//===- platform/filters/LookupKernel.h - Colour lookup through a table picture ===//
//
// The row kernel behind `LookupFilter`. The table is an 8x8 grid of 64x64
// tiles: within a tile x follows red and y follows green, and blue picks the
// two tiles around b·63, which are sampled bilinearly (inset by half a texel)
// and mixed by the fraction of b·63.
//
// For a 512x512 table, where each 8-bit value samples is worked out once per
// table (`lookupCoordinates`), together with a packed copy of the table's
// texels (1 MB, which stays in a core's second-level cache where floats would
// not). The plain loop converts and interpolates each texel's four channels
// together; where the processor has AVX2 or AVX-512, loops that sample 8 or 16
// pixels at once with vector gathers do the same arithmetic across pixels
// instead (LookupWideRows.h), and give the same values bit for bit. Other sizes
// take a general path that finds its coordinates per pixel. All give the same
// values.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/filters/Frame.h"

#include <memory>
#include <vector>

namespace filters::kernels {

// Where a 512x512 table is sampled for each 8-bit value.
struct LookupCoordinates;

// Null unless the table is 512x512, the size the coordinates are made for.
// Coordinates of a table that wraps a bitmap are kept process-wide under that
// bitmap (a few tables' worth), so a lookup made anew for every still picture
// prepares its table once.
std::shared_ptr<const LookupCoordinates> lookupCoordinates(const Framebuffer& table);

// LookupParameters; picture = the table; prepared = its LookupCoordinates when it
// has them. Needs channels holding whole numbers 0...255, as every stage leaves
// them.
void lookup(const PointStage& stage, PixelRow& row);

// `lookup` held to one loop for prepared tables: the plain loop first, then each
// wide loop this processor runs; `lookup` takes the last. They must give the
// same values, which tests check.
std::vector<PointKernel> preparedLookupVariants();

} // namespace filters::kernels
