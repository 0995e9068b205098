//===- platform/graphics/Geometry.h - Points, sizes, rectangles, transforms ===//
//
// Plain geometry in points (floating point), shared by pictures, the renderer and
// the view toolkit. Rectangles have their origin at the top left, y grows down.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <algorithm>
#include <cmath>

namespace graphics {

struct Point {
    double x = 0;
    double y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    double width = 0;
    double height = 0;
    // Either side being zero or negative makes it empty, so 5 by 0 is empty.
    bool isEmpty() const { return width <= 0 || height <= 0; }
    friend bool operator==(const Size&, const Size&) = default;
};

// Brace initialization follows this field order: top, left, bottom, right.
struct EdgeInsets {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;
    friend bool operator==(const EdgeInsets&, const EdgeInsets&) = default;
};

struct Rect {
    Point origin;
    Size size;

    static Rect make(double x, double y, double width, double height) {
        return {{x, y}, {width, height}};
    }
    double minX() const { return origin.x; }
    double minY() const { return origin.y; }
    double maxX() const { return origin.x + size.width; }
    double maxY() const { return origin.y + size.height; }
    double midX() const { return origin.x + size.width / 2; }
    double midY() const { return origin.y + size.height / 2; }
    double width() const { return size.width; }
    double height() const { return size.height; }
    Point center() const { return {midX(), midY()}; }
    bool isEmpty() const { return size.isEmpty(); }
    bool contains(Point p) const {
        // Half-open, so (0, 0, 10, 10) contains (0, 0) but not (10, 5).
        return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY();
    }
    Rect insetBy(double dx, double dy) const {
        // Each side moves in by the amount, so insetBy(2, 3) turns (0, 0, 10, 10) into (2, 3, 6,
        // 4). Negative amounts grow it.
        return make(origin.x + dx, origin.y + dy, size.width - 2 * dx, size.height - 2 * dy);
    }
    Rect inset(EdgeInsets e) const {
        return make(origin.x + e.left, origin.y + e.top, size.width - e.left - e.right,
                    size.height - e.top - e.bottom);
    }
    // The overlap runs from the larger minimum to the smaller maximum on each axis.
    Rect intersection(const Rect& o) const {
        const double x0 = std::max(minX(), o.minX()), y0 = std::max(minY(), o.minY());
        const double x1 = std::min(maxX(), o.maxX()), y1 = std::min(maxY(), o.maxY());
        // Disjoint or merely touching rectangles give an all-zero Rect.
        if (x1 <= x0 || y1 <= y0)
            return {};
        return make(x0, y0, x1 - x0, y1 - y0);
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// An affine transform mapping (x, y) to (a·x + c·y + tx, b·x + d·y + ty), as the
// phone's graphics framework and cairo both define it.
struct AffineTransform {
    // The default values form the identity.
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static AffineTransform identity() { return {}; }
    static AffineTransform scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    static AffineTransform translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static AffineTransform rotation(double radians) {
        const double cs = std::cos(radians), sn = std::sin(radians);
        // With y growing down, positive angles turn clockwise on screen, so a quarter turn maps
        // (1, 0) to about (0, 1).
        return {cs, sn, -sn, cs, 0, 0};
    }

    // The comparison is exact, so rounding keeps rotation(2π) from counting as the identity.
    bool isIdentity() const { return *this == AffineTransform{}; }

    // `t.concatenating(u)` applies t first, then u.
    AffineTransform concatenating(const AffineTransform& u) const {
        // translation(5, 0).concatenating(scale(2, 2)) gives a = 2 and tx = 10, so (1, 0) maps to
        // (12, 0): moved first, then doubled.
        return {a * u.a + b * u.c, a * u.b + b * u.d,          c * u.a + d * u.c,
                c * u.b + d * u.d, tx * u.a + ty * u.c + u.tx, tx * u.b + ty * u.d + u.ty};
    }
    AffineTransform scaledBy(double sx, double sy) const {
        // The scale applies first, then this transform.
        return scale(sx, sy).concatenating(*this);
    }
    AffineTransform translatedBy(double x, double y) const {
        return translation(x, y).concatenating(*this);
    }
    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The horizontal and vertical scale factors of a transform without shear.
    double xScale() const { return std::hypot(a, b); }
    double yScale() const { return std::hypot(c, d); }
    // Zero when the transform collapses the plane onto a line or a point.
    double determinant() const { return a * d - b * c; }
    AffineTransform inverted() const {
        const double det = determinant();
        // A singular transform comes back unchanged rather than dividing by zero.
        if (det == 0)
            return *this;
        return {
            d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
    }
    friend bool operator==(const AffineTransform&, const AffineTransform&) = default;
};

} // namespace graphics
