//===- effects/FilterOperationFactory.h - One catalogue step, one operation ===//
//
// `makeFilterOperation` turns a step (an operation name and its properties) into
// a new, ready-to-connect operation of the filter framework:
//  - each parameter is read from the FIRST property of its name (CatalogueRecords.h)
//    and passed on unchanged; an unset parameter keeps the operation's default;
//  - a blend step's "texture_image_name" picture is connected to the new blend
//    first, so it is the blend's FIRST input and the picture a chain connects
//    later its second; the texture is processed once, here;
//  - a lookup step's "lookup_image_name" picture becomes the lookup table.
// The only way to get no operation is a texture or lookup picture that the
// bundle lacks. Every call makes new operations and new pictures; nothing is
// cached.
//
// Colour words ("color"): "black", "white", "blue", "red", "green",
// "transparent"; any other word, or none, is opaque black.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "effects/CatalogueRecords.h"
#include "effects/FilterVocabulary.h"
#include "platform/filters/Color.h"
#include "platform/filters/ImageProcessingOperation.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

using FilterOperation = std::shared_ptr<filters::ImageProcessingOperation>;

// The colour of the first property named `key`'s word; absent without such a property.
std::optional<filters::Color> color(const std::vector<Property>& properties, FilterPropertyKey key);

namespace effects {

// A new blend of the step's kind, "DissolveBlend" (with its "mix") or
// "HardLightBlend", with no input connected yet; null for any other name. Every
// blend of the program, whichever input its texture takes, is made here.
FilterOperation makeBlend(std::string_view filterName, const std::vector<Property>& properties);

// A new operation for the step, or null when a picture it names is missing.
FilterOperation makeFilterOperation(FilterOperationName filterIndex,
                                    const std::vector<Property>& properties);

} // namespace effects
