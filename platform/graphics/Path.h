//===- platform/graphics/Path.h - Outlines to fill, stroke or clip to -----===//
//
// A `Path` is an outline made of subpaths of straight lines and circular arcs,
// in the user space of the context that draws it (GraphicsContext's fillPath,
// strokePath and clipTo). It is a plain value: building one draws nothing.
//
// Angles are in radians from the positive x axis and grow towards positive y,
// which is clockwise on a screen whose y axis points down.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/graphics/Geometry.h"

#include <vector>

namespace graphics {

class Path {
public:
    // Starts a new subpath at `point`.
    void moveTo(Point point);
    // A straight line from the current point.
    void lineTo(Point point);
    // An arc of the circle about `center`, from `startAngle` to `endAngle` with
    // growing angle; a straight line joins it to the current point, if there is one.
    void arc(Point center, double radius, double startAngle, double endAngle);
    // Joins the current point back to its subpath's start.
    void closeSubpath();

    // Whole closed subpaths of their own.
    void addRect(Rect rect);
    // Corners rounded at `radius`, limited to half the shorter side; a plain
    // rectangle when the radius is 0 or not a number.
    void addRoundedRect(Rect rect, double radius);

    bool isEmpty() const { return m_elements.empty(); }

    // What the path is made of, in order, for the context that draws it.
    struct Element {
        enum class Kind {
            moveTo,     // to `point`
            lineTo,     // to `point`
            arc,        // about `point`, `radius`, `startAngle` to `endAngle`
            close,      // back to the subpath's start
            rect,       // `rect`, closed
            newSubpath, // forgets the current point: the next arc starts unjoined
        };
        Kind kind;
        Point point;
        double radius = 0;
        double startAngle = 0;
        double endAngle = 0;
        Rect rect;
    };
    const std::vector<Element>& elements() const { return m_elements; }

private:
    std::vector<Element> m_elements;
};

} // namespace graphics
