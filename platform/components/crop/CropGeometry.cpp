/*
 * Pure geometry for the crop view, with no shared state: it normalises quarter-turn angles, maps
 * the upright photo onto the turned one, fits the crop's shape into a screen area, and keeps drags
 * and zooms of the crop inside the turned picture. The rectangle it produces is rounded to whole
 * pixels by integral. The bit mask that edgesAt returns is the form the edges argument of resized
 * takes.
 */
#include "platform/components/crop/CropGeometry.h"

#include <algorithm>
#include <cmath>

namespace components::crop {

int normalizedAngle(int degrees) {
    // C++'s % keeps the sign, so adding 360 and taking % again maps negatives into 0..359; the
    // division then rounds down to a quarter: -90 gives 270, and 100 gives 90.
    return ((degrees % 360) + 360) % 360 / 90 * 90;
}

Size turnedSize(Size upright, int angle) {
    const int a = normalizedAngle(angle);
    // Only quarter turns swap the sides: a 4000×3000 photo turned 90 or 270 degrees is 3000×4000.
    return (a == 90 || a == 270) ? Size{upright.height, upright.width} : upright;
}

AffineTransform turnTransform(Size upright, int angle) {
    // Cairo's rotation turns clockwise on a y-down canvas; the translation brings
    // the turned picture back to the origin.
    switch (normalizedAngle(angle)) {
    // Read as x' = a·x + c·y + tx and y' = b·x + d·y + ty, this gives (h − y, x). For a 4×3 photo,
    // (0,0) lands on (3,0) and (4,0) on (3,4): the top edge becomes the right side of a 3×4
    // picture.
    case 90:
        return {0, 1, -1, 0, upright.height, 0};
    // (w − x, h − y): the picture is mirrored through its centre and the size is kept.
    case 180:
        return {-1, 0, 0, -1, upright.width, upright.height};
    // (y, w − x), which is the inverse of the 90-degree case.
    case 270:
        return {0, -1, 1, 0, 0, upright.width};
    default:
        return {};
    }
}

// Example: in a 400×300 turned picture, (10, 20, 100, 50) becomes (20, 290, 50, 100) inside the
// new 300×400 picture.
Rect rectTurnedAnticlockwise(Rect rect, Size turned) {
    // A point (x, y) lands on (y, width - x).
    return Rect::make(rect.minY(), turned.width - rect.maxX(), rect.height(), rect.width());
}

Rect fittedBox(Size crop, Rect area) {
    // A zero side would make the ratios below divide by zero, so an empty box sits at the area's
    // centre instead.
    if (crop.isEmpty() || area.isEmpty())
        return Rect{area.center(), {}};
    // The smaller ratio makes both sides fit: a 400×300 crop in a 200×200 area scales by min(0.5,
    // 0.667) = 0.5 to 200×150, centred.
    const double scale = std::min(area.width() / crop.width, area.height() / crop.height);
    const double w = crop.width * scale, h = crop.height * scale;
    return Rect::make(area.midX() - w / 2, area.midY() - h / 2, w, h);
}

Rect clampedInside(Rect rect, Size bounds) {
    // The size is cut down first so that bounds minus size is never negative; std::clamp needs its
    // low limit not above its high one.
    rect.size.width = std::min(rect.width(), bounds.width);
    rect.size.height = std::min(rect.height(), bounds.height);
    rect.origin.x = std::clamp(rect.minX(), 0.0, bounds.width - rect.width());
    rect.origin.y = std::clamp(rect.minY(), 0.0, bounds.height - rect.height());
    return rect;
}

// A side is near when the point is within reach of it, but it only counts while the point also
// lies alongside the box, widened by reach. A point near both a vertical and a horizontal side
// returns a corner, such as left|top.
unsigned edgesAt(Point p, Rect box, double reach) {
    const bool nearLeft = std::abs(p.x - box.minX()) <= reach;
    const bool nearRight = std::abs(p.x - box.maxX()) <= reach;
    const bool nearTop = std::abs(p.y - box.minY()) <= reach;
    const bool nearBottom = std::abs(p.y - box.maxY()) <= reach;
    const bool withinX = p.x >= box.minX() - reach && p.x <= box.maxX() + reach;
    const bool withinY = p.y >= box.minY() - reach && p.y <= box.maxY() + reach;
    unsigned edges = none;
    if (withinY && nearLeft && !nearRight)
        edges |= left;
    if (withinY && nearRight && !nearLeft)
        edges |= right;
    if (withinX && nearTop && !nearBottom)
        edges |= top;
    if (withinX && nearBottom && !nearTop)
        edges |= bottom;
    // A box smaller than two reaches: the nearer side wins.
    if (withinY && nearLeft && nearRight)
        edges |= (p.x - box.minX() < box.maxX() - p.x) ? left : right;
    if (withinX && nearTop && nearBottom)
        edges |= (p.y - box.minY() < box.maxY() - p.y) ? top : bottom;
    return edges;
}

// Each held edge moves by delta but stays between the picture's border and the opposite edge less
// the minimum. Capping the minimum at the bounds keeps the clamp limits ordered for pictures
// smaller than it. Example: x from 100 to 300, minimum 50, left dragged +400 gives x0 = 250.
Rect resized(Rect start, unsigned edges, Point delta, Size bounds, double minimum) {
    double x0 = start.minX(), y0 = start.minY(), x1 = start.maxX(), y1 = start.maxY();
    const double minW = std::min(minimum, bounds.width);
    const double minH = std::min(minimum, bounds.height);
    if (edges & left)
        x0 = std::clamp(x0 + delta.x, 0.0, x1 - minW);
    if (edges & right)
        x1 = std::clamp(x1 + delta.x, x0 + minW, bounds.width);
    if (edges & top)
        y0 = std::clamp(y0 + delta.y, 0.0, y1 - minH);
    if (edges & bottom)
        y1 = std::clamp(y1 + delta.y, y0 + minH, bounds.height);
    return Rect::make(x0, y0, x1 - x0, y1 - y0);
}

Rect zoomed(Rect start, double factor, Size bounds, double minimum) {
    if (start.isEmpty() || factor <= 0)
        return start;
    // largest is the scale at which one side reaches the bounds; smallest is where the longer side
    // reaches the minimum, capped at 1 so that zooming in never enlarges a crop already below the
    // minimum.
    const double largest = std::min(bounds.width / start.width(), bounds.height / start.height());
    const double smallest =
        std::min(1.0, std::max(minimum / start.width(), minimum / start.height()));
    // Example: 400×300 in 1200×900, minimum 100. Factor 2 gives grow 0.5, so 200×150; factor 10
    // clamps to 1/3, so about 133×100.
    const double grow = std::clamp(1 / factor, std::min(smallest, largest), largest);
    const Size size{start.width() * grow, start.height() * grow};
    const Point centre = start.center();
    return clampedInside(
        Rect::make(centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height),
        bounds);
}

Rect integral(Rect rect, Size bounds) {
    // Each edge is rounded on its own, so the opposite edge does not shift, and the floor of the
    // bounds keeps it on a whole pixel: x from 0.4 to 10.6 in bounds 10.5 becomes 0 to 10.
    const double x0 = std::clamp(std::round(rect.minX()), 0.0, std::floor(bounds.width));
    const double y0 = std::clamp(std::round(rect.minY()), 0.0, std::floor(bounds.height));
    const double x1 = std::clamp(std::round(rect.maxX()), 0.0, std::floor(bounds.width));
    const double y1 = std::clamp(std::round(rect.maxY()), 0.0, std::floor(bounds.height));
    if (x1 <= x0 || y1 <= y0)
        return {};
    return Rect::make(x0, y0, x1 - x0, y1 - y0);
}

} // namespace components::crop
