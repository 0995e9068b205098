//===- platform/ui/views/ImageView.cpp - A view that shows a picture ------===//
#include "platform/ui/views/ImageView.h"

#include "platform/dispatch/Queue.h"
#include "platform/foundation/SelfPointers.h"
#include "platform/graphics/BitmapContext.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/ui/gestures/PinchGestureRecognizer.h"

#include <algorithm>
#include <cmath>

namespace ui {

Rect rectForContentMode(ContentMode mode, Size content, Rect bounds) {
    // Empty content fills the bounds whatever the mode is.
    if (content.isEmpty())
        return bounds;
    const double w = content.width, h = content.height;
    switch (mode) {
    case ContentMode::scaleToFill:
    case ContentMode::redraw:
        return bounds;
    case ContentMode::scaleAspectFit:
    case ContentMode::scaleAspectFill: {
        // Example: content 200 x 100 in bounds of 100 x 100 gives sx 0.5 and sy 1. Fit takes 0.5,
        // giving 100 x 50 at y 25; fill takes 1, giving 200 x 100 at x -50.
        const double sx = bounds.width() / w, sy = bounds.height() / h;
        const double s = mode == ContentMode::scaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
        return Rect::make(bounds.midX() - w * s / 2, bounds.midY() - h * s / 2, w * s, h * s);
    }
    case ContentMode::center:
        return Rect::make(bounds.midX() - w / 2, bounds.midY() - h / 2, w, h);
    case ContentMode::top:
        return Rect::make(bounds.midX() - w / 2, bounds.minY(), w, h);
    case ContentMode::bottom:
        return Rect::make(bounds.midX() - w / 2, bounds.maxY() - h, w, h);
    case ContentMode::left:
        return Rect::make(bounds.minX(), bounds.midY() - h / 2, w, h);
    case ContentMode::right:
        return Rect::make(bounds.maxX() - w, bounds.midY() - h / 2, w, h);
    case ContentMode::topLeft:
        return Rect::make(bounds.minX(), bounds.minY(), w, h);
    case ContentMode::topRight:
        return Rect::make(bounds.maxX() - w, bounds.minY(), w, h);
    case ContentMode::bottomLeft:
        return Rect::make(bounds.minX(), bounds.maxY() - h, w, h);
    case ContentMode::bottomRight:
        return Rect::make(bounds.maxX() - w, bounds.maxY() - h, w, h);
    }
    // This return is reached only by values outside the listed modes.
    return bounds;
}

ImageView::ImageView(graphics::ImagePtr image)
    : View(image ? Rect{{0, 0}, image->size()} : Rect{}), m_image(std::move(image)) {
    setUserInteractionEnabled(false);
}

void ImageView::setImage(graphics::ImagePtr image) {
    if (image == m_image)
        return;
    // Layout is invalidated only when an image appears, disappears or changes size; swapping in
    // one of the same size leaves layout alone.
    const bool sizeChanges = !image || !m_image || image->size() != m_image->size();
    m_image = std::move(image);
    if (sizeChanges)
        invalidateIntrinsicContentSize();
}

Size ImageView::intrinsicContentSize() const {
    if (!m_image)
        return {noIntrinsicMetric, noIntrinsicMetric};
    return m_image->size();
}

void ImageView::draw(graphics::GraphicsContext& context) const {
    if (!m_image || !m_image->hasPixels())
        return;
    const Rect target =
        rectForContentMode(contentMode(), m_image->size(), Rect{{0, 0}, bounds().size});
    // Both automatic and alwaysOriginal draw the picture's own colours.
    if (m_renderingMode != ImageRenderingMode::alwaysTemplate) {
        drawPicture(context, target);
        return;
    }
    // The tint through the image's coverage.
    context.drawSilhouette(target, tintColor(), [&] { drawPicture(context, target); });
}

namespace {

// `picture` at exactly `width` x `height` device pixels; pixels already of that size
// are used as they are.
graphics::ImagePtr scaledCopy(const graphics::ImagePtr& picture, int width, int height) {
    if (!picture)
        return nullptr;
    // Upright pixels at scale 1 and of exactly the wanted size are reused as they are; anything
    // else is redrawn into a new bitmap of that size.
    if (picture->orientation() == graphics::Orientation::up && picture->scale() == 1 &&
        picture->pixelSize() == Size{static_cast<double>(width), static_cast<double>(height)})
        return picture;
    auto canvas = graphics::BitmapContext::make(width, height);
    if (!canvas)
        return nullptr;
    canvas->setInterpolationQuality(graphics::InterpolationQuality::medium);
    canvas->context().drawImage(*picture, Rect::make(0, 0, width, height));
    return canvas->makeImage();
}

// Touched on the main thread only.
int g_decodesUnderWay = 0;

} // namespace

int ImageView::decodesUnderWay() {
    return g_decodesUnderWay;
}

bool ImageView::isWaitingForPixels() const {
    // Only a request for the current image counts; one made for an image since replaced does not.
    return m_requestedCopy && m_requestedCopy->source == m_image;
}

// An identical outstanding request is not repeated. A different one replaces m_requestedCopy, and
// the reply to the older one is then dropped by the check on the main queue.
void ImageView::requestScaledCopy(int width, int height) const {
    if (m_requestedCopy && m_requestedCopy->source == m_image && m_requestedCopy->width == width &&
        m_requestedCopy->height == height)
        return;
    m_requestedCopy = ScaledCopy{m_image, width, height, nullptr};
    // The counter goes up once per request and down once per reply, dropped replies included.
    ++g_decodesUnderWay;
    // The weak pointer means the job does not keep the view alive; if the view is gone, the reply
    // is dropped.
    const auto weak = foundation::weakSelf(this);
    dispatch::globalQueue(dispatch::QoS::userInteractive)
        .async([weak, image = m_image, width, height] {
            const auto pixels =
                image->bitmapForDisplay({static_cast<double>(width), static_cast<double>(height)});
            auto copy = scaledCopy(pixels ? graphics::Image::make(pixels) : nullptr, width, height);
            dispatch::mainQueue().async([weak, image, width, height, copy = std::move(copy)] {
                --g_decodesUnderWay;
                auto self = weak.lock();
                if (!self || !self->m_requestedCopy || self->m_requestedCopy->source != image ||
                    self->m_requestedCopy->width != width ||
                    self->m_requestedCopy->height != height)
                    return;
                // Clearing the request makes isWaitingForPixels false. The reply is stored even
                // when the copy is null, and its key then matches, so drawing does not ask again.
                self->m_requestedCopy.reset();
                // A picture that cannot be made is kept as no pixels, not asked for again.
                self->m_scaledCopy = {image, width, height, copy};
            });
        });
}

void ImageView::drawPicture(graphics::GraphicsContext& context, const Rect& rect) const {
    // With no rotation or shear and positive scales, rect.width() * a is the width in device
    // pixels; for example, 50.3 points at scale 2 rounds to 101 pixels.
    const AffineTransform m = context.transform();
    const bool upright = m.c == 0 && m.b == 0 && m.a > 0 && m.d > 0;
    const int width = static_cast<int>(std::lround(rect.width() * m.a));
    const int height = static_cast<int>(std::lround(rect.height() * m.d));
    // Nothing would show, and drawing would still decode the whole picture.
    if (upright && (width <= 0 || height <= 0))
        return;
    // Copies pay off for pictures shrunk on screen, and must stay small.
    const bool worthCopying = upright && width > 0 && height > 0 && width <= 4096 &&
                              height <= 4096 && m_image->pixelSize().width > width;
    if (!worthCopying) {
        context.drawImage(*m_image, rect);
        return;
    }
    // The copy is keyed by source and device size. A new image, content mode, bounds size or scale
    // changes one of these.
    if (m_scaledCopy.source != m_image || m_scaledCopy.width != width ||
        m_scaledCopy.height != height) {
        const Size pixels{static_cast<double>(width), static_cast<double>(height)};
        if (m_decodesOffMainThread && m_image->isLazilyBacked()) {
            // Only pixels already decoded are taken, so this path never decodes on the main
            // thread.
            const auto atHand = m_image->bitmapForDisplayIfAtHand(pixels);
            if (!atHand) {
                requestScaledCopy(width, height);
                // Until the pixels come, the copy of another size does.
                if (m_scaledCopy.source == m_image && m_scaledCopy.pixels)
                    context.drawImage(*m_scaledCopy.pixels, rect);
                return;
            }
            m_scaledCopy = {m_image, width, height,
                            scaledCopy(graphics::Image::make(atHand), width, height)};
        } else {
            // A lazily backed picture is decoded at about this size rather than whole.
            const auto picture = m_image->isLazilyBacked()
                                     ? graphics::Image::make(m_image->bitmapForDisplay(pixels))
                                     : m_image;
            // When the lazily backed picture yields no bitmap, nothing is drawn.
            if (!picture)
                return;
            auto copy = scaledCopy(picture, width, height);
            if (!copy) {
                // When a copy cannot be made, the original is drawn directly, and the cache keeps
                // its old key, so the next draw tries again.
                context.drawImage(*m_image, rect);
                return;
            }
            m_scaledCopy = {m_image, width, height, std::move(copy)};
        }
    }
    // A failed copy is cached as null pixels and draws nothing.
    if (!m_scaledCopy.pixels)
        return;
    // The copy has the device size: placed on whole device pixels it is copied as it
    // is, where a fractional place would resample every pixel and edge on each redraw.
    const double left = (std::round(rect.minX() * m.a + m.tx) - m.tx) / m.a;
    const double top = (std::round(rect.minY() * m.d + m.ty) - m.ty) / m.d;
    context.saveState();
    // The copy's pixels match device pixels one to one, so no interpolation is wanted.
    context.setInterpolationQuality(graphics::InterpolationQuality::none);
    context.drawBitmap(*m_scaledCopy.pixels->bitmap(),
                       Rect::make(left, top, width / m.a, height / m.d));
    context.restoreState();
}

void ImageView::startZooming(PinchGestureRecognizer& recognizer) {
    auto view = recognizer.view();
    if (!view)
        return;
    const double scale = recognizer.scale();
    const AffineTransform zoomed = view->transform().scaledBy(scale, scale);
    // The zoom is adopted only while both scales stay above 1. For example, a current 1.2 times a
    // pinch of 0.9 gives 1.08, which is applied, and the recognizer restarts at 1. A pinch of 0.8
    // gives 0.96, which is refused, and the recognizer keeps 0.8 to build on.
    if (zoomed.xScale() > 1 && zoomed.yScale() > 1) {
        view->setTransform(zoomed);
        recognizer.setScale(1);
    }
}

} // namespace ui
