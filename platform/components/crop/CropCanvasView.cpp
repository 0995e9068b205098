/*
 * Keeps a crop rectangle in turned-pixel space plus a placement, a scale and an origin, mapping
 * turned pixels to view points. refit recomputes the placement so the crop's box fills the free
 * area. Pan and pinch handlers rewrite the crop from the crop saved when the gesture began, refit
 * where the box should follow, and call the change handler. An edge resize does not refit until
 * the finger lifts. It then records the old placement and start time, and presentedPlacement eases
 * from there to the new fit, which draw uses. make must be used to get working gestures.
 */
#include "platform/components/crop/CropCanvasView.h"

#include "platform/components/crop/CropGeometry.h"
#include "platform/dispatch/Clock.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/gestures/PanGestureRecognizer.h"
#include "platform/ui/gestures/PinchGestureRecognizer.h"

#include <algorithm>
#include <cmath>

namespace components {

namespace {

// Alpha of the black laid over the picture outside the box.
constexpr double outsideDimming = 0.6;
constexpr double handleLength = 20;
constexpr double handleThickness = 3;
// Zooming in stops when the crop is this many pixels on its shorter side.
constexpr double maximumZoomPixels = 16;

} // namespace

// The crop starts as the whole picture, and at angle 0 turned pixels equal upright pixels.
CropCanvasView::CropCanvasView(graphics::ImagePtr preview, graphics::Size uprightPixels)
    : m_preview(std::move(preview)), m_upright(uprightPixels),
      m_crop(graphics::Rect{{0, 0}, uprightPixels}) {
    setClipsToBounds(true);
    setAccessibilityIdentifier("CropView.Canvas");
}

std::shared_ptr<CropCanvasView> CropCanvasView::make(graphics::ImagePtr preview,
                                                     graphics::Size uprightPixels) {
    auto view = std::make_shared<CropCanvasView>(std::move(preview), uprightPixels);
    // A raw pointer, so the view that owns the recognizers holds no reference to itself through
    // their actions.
    CropCanvasView* self = view.get();
    auto pan = std::make_shared<ui::PanGestureRecognizer>();
    // One finger only, so a two-finger touch goes to the pinch.
    pan->setMaximumNumberOfTouches(1);
    // The recognizers live as long as the view they belong to.
    pan->addAction([self](ui::GestureRecognizer& r) {
        self->handlePan(static_cast<ui::PanGestureRecognizer&>(r));
    });
    view->addGestureRecognizer(pan);
    auto pinch = std::make_shared<ui::PinchGestureRecognizer>();
    pinch->addAction([self](ui::GestureRecognizer& r) {
        self->handlePinch(static_cast<ui::PinchGestureRecognizer&>(r));
    });
    view->addGestureRecognizer(pinch);
    return view;
}

graphics::Size CropCanvasView::turnedPixels() const {
    return crop::turnedSize(m_upright, m_angle);
}

void CropCanvasView::setFreeArea(graphics::Rect area) {
    m_area = area;
    // A box being resized stays where the finger holds it until the finger lifts.
    if (m_heldEdges == crop::none)
        refit();
}

void CropCanvasView::setCropRect(graphics::Rect rect) {
    // Whatever rectangle is given is first kept inside the turned picture.
    m_crop = crop::clampedInside(rect, turnedPixels());
    refit();
    changed();
}

void CropCanvasView::turnAnticlockwise() {
    // The crop is turned using turnedPixels() at the old angle, so this must come before the angle
    // changes.
    m_crop = crop::rectTurnedAnticlockwise(m_crop, turnedPixels());
    m_angle = crop::normalizedAngle(m_angle + 270);
    refit();
    changed();
}

graphics::Rect CropCanvasView::boxFrame() const {
    // Screen = origin + scale x pixel. With scale 0.1, origin (20, 100) and crop (1000, 500, 2000
    // x 1500), the box is (120, 150, 200 x 150).
    return graphics::Rect::make(m_origin.x + m_crop.minX() * m_scale,
                                m_origin.y + m_crop.minY() * m_scale, m_crop.width() * m_scale,
                                m_crop.height() * m_scale);
}

graphics::Rect CropCanvasView::presentedBoxFrame() const {
    const auto [scale, origin] = presentedPlacement();
    return graphics::Rect::make(origin.x + m_crop.minX() * scale, origin.y + m_crop.minY() * scale,
                                m_crop.width() * scale, m_crop.height() * scale);
}

std::pair<double, graphics::Point> CropCanvasView::presentedPlacement() const {
    // No grow-back recorded means the final placement is shown.
    if (m_refitStart < 0)
        return {m_scale, m_origin};
    // Fraction of refitDuration elapsed. Before the start or after the end, the final placement is
    // shown.
    const double t = (dispatch::now() - m_refitStart) / refitDuration;
    if (t >= 1 || t < 0)
        return {m_scale, m_origin};
    const double p = ui::curveProgress(ui::AnimationCurve::easeInOut, t);
    // Linear mix by the eased progress: scale 0.2 to 0.3 at p = 0.5 gives 0.25.
    const auto mix = [p](double a, double b) {
        return a + (b - a) * p;
    };
    return {mix(m_fromScale, m_scale),
            {mix(m_fromOrigin.x, m_origin.x), mix(m_fromOrigin.y, m_origin.y)}};
}

void CropCanvasView::refit() {
    // An empty crop or free area keeps the old placement and avoids dividing by a zero width.
    if (m_crop.isEmpty() || m_area.isEmpty())
        return;
    const auto box = crop::fittedBox(m_crop.size, m_area);
    // The origin puts the crop's corner on the box's corner. With box (20, 100, 300 x 200) and
    // crop (1000, 500, 1500 x 1000), scale is 0.2 and origin (-180, 0).
    m_scale = box.width() / m_crop.width();
    m_origin = {box.minX() - m_crop.minX() * m_scale, box.minY() - m_crop.minY() * m_scale};
}

double CropCanvasView::minimumCropPixels() const {
    // 44 points in pixels at the current scale, and never below 1. Scale 0.2 gives 220 pixels;
    // scale 100 gives 0.44, so 1. The 1e-9 floor avoids dividing by zero.
    return std::max(1.0, minimumBoxSide / std::max(m_scale, 1e-9));
}

void CropCanvasView::changed() {
    if (m_changed)
        m_changed();
}

void CropCanvasView::layoutSubviews() {
    View::layoutSubviews();
    // While an edge is held the box stays under the finger, so layout does not refit.
    if (m_heldEdges == crop::none)
        refit();
}

void CropCanvasView::handlePan(ui::PanGestureRecognizer& pan) {
    // Total movement since the gesture began, in view points.
    const auto t = pan.translation(this);
    switch (pan.state()) {
    case ui::GestureState::began: {
        const auto p = pan.location(this);
        // Location minus translation is where the finger first landed, which decides what the
        // gesture grabbed.
        const graphics::Point landing{p.x - t.x, p.y - t.y};
        m_startCrop = m_crop;
        m_heldEdges = crop::edgesAt(landing, boxFrame(), handleReach);
        // A landing outside the box and away from its edges grabs nothing: the gesture changes
        // nothing and shows no grid.
        m_movingPicture = m_heldEdges == crop::none && boxFrame().contains(landing);
        m_fingerDown = m_heldEdges != crop::none || m_movingPicture;
        // The movement already made before recognition applies at once.
        [[fallthrough]];
    }
    case ui::GestureState::changed: {
        // Points to turned pixels at the current scale: 20 points at scale 0.2 is 100 pixels.
        const graphics::Point delta{t.x / m_scale, t.y / m_scale};
        if (m_heldEdges != crop::none) {
            // Recomputed from the starting crop with the total movement, so steps do not
            // accumulate. No refit happens here, so the box edge tracks the finger at a fixed
            // scale.
            m_crop =
                crop::resized(m_startCrop, m_heldEdges, delta, turnedPixels(), minimumCropPixels());
            changed();
        } else if (m_movingPicture) {
            auto moved = m_startCrop;
            // The crop moves against the finger: dragging the picture right shows more of its left
            // side.
            moved.origin = {moved.minX() - delta.x, moved.minY() - delta.y};
            m_crop = crop::clampedInside(moved, turnedPixels());
            // The refit keeps the box fitted in place, so the picture slides under it.
            refit();
            changed();
        }
        break;
    }
    case ui::GestureState::ended:
    case ui::GestureState::cancelled:
    case ui::GestureState::failed: {
        const bool resizing = m_heldEdges != crop::none;
        m_heldEdges = crop::none;
        m_movingPicture = false;
        m_fingerDown = false;
        // Only a resize records a grow-back, starting from the placement the finger left; the
        // refit below sets the target.
        if (resizing) {
            m_fromScale = m_scale;
            m_fromOrigin = m_origin;
            m_refitStart = dispatch::now();
        }
        refit();
        break;
    }
    case ui::GestureState::possible:
        break;
    }
}

void CropCanvasView::handlePinch(ui::PinchGestureRecognizer& pinch) {
    switch (pinch.state()) {
    case ui::GestureState::began:
        // Pinch scale is relative to the crop at the start, and zooming in stops at
        // maximumZoomPixels on the shorter side.
        m_startCrop = m_crop;
        m_fingerDown = true;
        [[fallthrough]];
    case ui::GestureState::changed:
        m_crop = crop::zoomed(m_startCrop, pinch.scale(), turnedPixels(), maximumZoomPixels);
        refit();
        changed();
        break;
    // Ends, failures and the possible state only hide the grid; a pinch refits as it goes, so
    // nothing grows back.
    default:
        m_fingerDown = false;
        break;
    }
}

void CropCanvasView::draw(graphics::GraphicsContext& context) const {
    if (!m_preview || m_crop.isEmpty())
        return;
    const auto b = bounds();
    // Drawn at the presented placement, so a grow-back animates with the clock.
    const auto [scale, origin] = presentedPlacement();
    // The turned picture.
    context.saveState();
    context.translate(origin.x, origin.y);
    context.scale(scale, scale);
    // After translate and scale, the turn transform maps upright pixels to turned ones. The
    // preview is drawn into the full upright size whatever its own resolution.
    context.concatenate(crop::turnTransform(m_upright, m_angle));
    context.setInterpolationQuality(graphics::InterpolationQuality::low);
    context.drawImage(*m_preview, graphics::Rect{{0, 0}, m_upright});
    context.restoreState();

    // The picture outside the box darkens.
    const auto box = presentedBoxFrame();
    const auto turned = turnedPixels();
    // The picture's on-screen extent, cut to the view's bounds.
    const auto picture =
        graphics::Rect::make(origin.x, origin.y, turned.width * scale, turned.height * scale)
            .intersection(b);
    graphics::Path outside;
    outside.addRect(picture);
    outside.addRect(box);
    // With even-odd filling, the box's rectangle cancels out and only the picture outside it
    // darkens.
    context.fillPath(outside, graphics::Color::grey(0, outsideDimming),
                     graphics::FillRule::evenOdd);

    graphics::Path edge;
    // Inset by half a point so the outline's centre runs just inside the box.
    edge.addRect(graphics::Rect::make(box.minX() + 0.5, box.minY() + 0.5, box.width() - 1,
                                      box.height() - 1));
    context.strokePath(edge, graphics::Color::white());
    if (m_fingerDown) {
        graphics::Path thirds;
        // i = 1 and 2 give the lines at one third and two thirds in each direction.
        for (int i = 1; i < 3; ++i) {
            const double x = box.minX() + box.width() * i / 3;
            const double y = box.minY() + box.height() * i / 3;
            thirds.moveTo({x, box.minY()});
            thirds.lineTo({x, box.maxY()});
            thirds.moveTo({box.minX(), y});
            thirds.lineTo({box.maxX(), y});
        }
        context.strokePath(thirds, graphics::Color::white().withAlpha(0.6), {0.5});
    }
    // Corner handles: thick L shapes just outside the box.
    const double o = handleThickness;
    // Arms are capped at half the box's sides so small boxes keep separate corners. For a
    // 30-point-wide box that gives 15 + 3 = 18.
    const double len = std::min({handleLength, box.width() / 2, box.height() / 2}) + o;
    const struct {
        double x, y, dx, dy;
    } corners[] = {{box.minX(), box.minY(), 1, 1},
                   {box.maxX(), box.minY(), -1, 1},
                   {box.minX(), box.maxY(), 1, -1},
                   {box.maxX(), box.maxY(), -1, -1}};
    graphics::Path handles;
    for (const auto& c : corners) {
        // Each corner starts one thickness outside the box. For a box at (100, 100) the top-left
        // arms are (97, 97, 21 x 3) and (97, 97, 3 x 21) with the full 20-point arm; min orders
        // the negative directions.
        const double x = c.x - c.dx * o, y = c.y - c.dy * o;
        handles.addRect(
            graphics::Rect::make(std::min(x, x + c.dx * len), std::min(y, y + c.dy * o), len, o));
        handles.addRect(
            graphics::Rect::make(std::min(x, x + c.dx * o), std::min(y, y + c.dy * len), o, len));
    }
    context.fillPath(handles, graphics::Color::white());
}

} // namespace components
