//===- platform/components/crop/CropGeometry.h - The maths of the crop view ----===//
//
// The crop view works in the pixels of the picture as it stands upright and
// then turned by the crop's angle (0, 90, 180 or 270 degrees clockwise): the
// "turned" picture. The crop rectangle lives in that space; the screen shows
// the turned picture scaled and moved so the crop box sits in the middle of
// the free area.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/graphics/Geometry.h"

namespace components::crop {

using graphics::AffineTransform;
using graphics::Point;
using graphics::Rect;
using graphics::Size;

// 0, 90, 180 or 270 for any multiple of 90 (negative ones included).
int normalizedAngle(int degrees);
// The turned picture's size for an upright one of `upright` pixels.
Size turnedSize(Size upright, int angle);
// Maps upright pixels onto turned pixels.
AffineTransform turnTransform(Size upright, int angle);
// `rect` of a turned picture of `turned` size, after the picture turns a further
// 90 degrees anticlockwise.
Rect rectTurnedAnticlockwise(Rect rect, Size turned);

// Where the crop box goes: `crop`'s shape as large as fits in `area`, centred.
Rect fittedBox(Size crop, Rect area);

// `rect` moved (never resized, unless larger) so that it lies inside `bounds`.
Rect clampedInside(Rect rect, Size bounds);

// Which parts of the crop box a finger holds: a combination of edges.
enum Edge : unsigned { none = 0, left = 1, right = 2, top = 4, bottom = 8 };
// The edges a finger at `point` takes hold of when it lands within `reach`
// points of the box's sides or corners; `none` elsewhere.
unsigned edgesAt(Point point, Rect box, double reach);
// The crop after the held edges moved by `delta` turned pixels, each kept
// inside `bounds` and the crop at least `minimum` pixels on each side.
Rect resized(Rect start, unsigned edges, Point delta, Size bounds, double minimum);
// The crop zoomed about its centre: `factor` > 1 shows less of the picture. Its
// shape is kept, it never outgrows `bounds` nor shrinks below `minimum` pixels.
Rect zoomed(Rect start, double factor, Size bounds, double minimum);
// The crop in whole pixels, inside `bounds`; empty when nothing of it is inside.
Rect integral(Rect rect, Size bounds);

} // namespace components::crop
