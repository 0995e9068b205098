//===- common/HexColor.h - Colours from hexadecimal text -------------------===//
#pragma once

#include "platform/graphics/Color.h"

#include <string_view>

// Reads a hexadecimal number from the start of `text` (no "#" or "0x" prefix; an
// unreadable start reads as 0, hence black). Only the lowest 24 bits count: red is
// bits 16-23, green 8-15, blue 0-7. Alpha is always 1.
graphics::Color colorFromHexString(std::string_view text);
