//===- platform/filters/Vignette.h - Darkening towards the corners ---------===//
//
// With d the distance of a pixel's centre, in normalised coordinates, from the
// middle of the picture (0.5, 0.5), and p = smoothstep(start, end, d), the
// vignette makes rgb = mix(pixel, colour, p); alpha passes through, and only
// the colour's red, green and blue are used. Defaults: colour black, start 0.3,
// end 0.75.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/filters/Color.h"
#include "platform/filters/PointOperation.h"

namespace filters {

class Vignette final : public PointOperation {
public:
    Vignette() : PointOperation(1) {}
    Color color() const;
    void setColor(Color color);
    float start() const;
    void setStart(float start);
    float end() const;
    void setEnd(float end);

private:
    PointStage stage(std::span<const Frame> inputs) override;
    Color m_color = Color::black();
    float m_start = 0.3f;
    float m_end = 0.75f;
};

} // namespace filters
