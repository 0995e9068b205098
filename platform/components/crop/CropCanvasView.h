//===- platform/components/crop/CropCanvasView.h - The photo under the crop box -===//
//
// The working surface of the crop view: it draws the turned picture (from a
// screen-sized copy) scaled so the crop box sits in the middle of its free
// area, dims what lies outside the box, and draws the box with its corner
// handles (and a rule-of-thirds grid while a finger is down).
//
// A person works it with the toolkit's gestures:
//   one finger on a corner or an edge of the box   resizes the crop; when the
//                                                  finger lifts the box grows
//                                                  back to fill the free area
//                                                  over `refitDuration` on the
//                                                  dispatch clock
//   one finger inside the box                      moves the picture under it
//   two fingers                                    zoom the picture about the
//                                                  middle of the box
// The crop never leaves the picture and never shrinks below 44 points on screen
// (nor below one pixel).
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/graphics/Image.h"
#include "platform/ui/views/View.h"

#include <functional>
#include <memory>
#include <utility>

namespace ui {
class PanGestureRecognizer;
class PinchGestureRecognizer;
} // namespace ui

namespace components {

class CropCanvasView final : public ui::View {
public:
    static constexpr double handleReach = 24;
    static constexpr double minimumBoxSide = 44;
    static constexpr double refitDuration = 0.25;

    // `preview` is what is drawn; `uprightPixels` the full picture's upright size,
    // the space the crop is measured in (before turning).
    static std::shared_ptr<CropCanvasView> make(graphics::ImagePtr preview,
                                                graphics::Size uprightPixels);
    CropCanvasView(graphics::ImagePtr preview, graphics::Size uprightPixels);

    // The free area the box is fitted into, in this view's coordinates.
    void setFreeArea(graphics::Rect area);
    graphics::Rect freeArea() const { return m_area; }

    int angle() const { return m_angle; }
    graphics::Size turnedPixels() const;
    // In turned pixels.
    graphics::Rect cropRect() const { return m_crop; }
    void setCropRect(graphics::Rect crop);
    // Turns the picture (and the crop with it) 90 degrees anticlockwise.
    void turnAnticlockwise();

    // Where the box is (or is heading, while it grows back).
    graphics::Rect boxFrame() const;
    // Where the screen shows the box at the clock's time.
    graphics::Rect presentedBoxFrame() const;
    // Screen points per turned pixel.
    double displayScale() const { return m_scale; }

    // Called after every change of the crop or the angle.
    void setChangeHandler(std::function<void()> handler) { m_changed = std::move(handler); }

    void layoutSubviews() override;
    void draw(graphics::GraphicsContext& context) const override;

private:
    // Fits the box to the free area for the current crop.
    void refit();
    // Screen = origin + scale x turned pixel, as shown at the clock's time.
    std::pair<double, graphics::Point> presentedPlacement() const;
    void handlePan(ui::PanGestureRecognizer& pan);
    void handlePinch(ui::PinchGestureRecognizer& pinch);
    double minimumCropPixels() const;
    void changed();

    graphics::ImagePtr m_preview;
    graphics::Size m_upright;
    graphics::Rect m_area;
    int m_angle = 0;
    graphics::Rect m_crop;
    // Screen = m_origin + m_scale x turned pixel.
    double m_scale = 1;
    graphics::Point m_origin;
    // The gesture in progress.
    unsigned m_heldEdges = 0;
    bool m_movingPicture = false;
    bool m_fingerDown = false;
    graphics::Rect m_startCrop;
    // The placement the box grows back from, and when it started (negative: none).
    double m_fromScale = 1;
    graphics::Point m_fromOrigin;
    double m_refitStart = -1;
    std::function<void()> m_changed;
};

} // namespace components
