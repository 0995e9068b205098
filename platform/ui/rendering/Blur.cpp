//===- platform/ui/rendering/Blur.cpp - Blurring what is already drawn ----===//
#include "platform/ui/rendering/Blur.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace ui {

namespace {

// Each side of the backdrop copy is divided by this before blurring, so the blur works on one
// sixteenth of the pixels.
constexpr int shrinkFactor = 4;

// One box pass over `count` pixels `step` bytes apart in `src`, written packed into `dst`.
// Pixels beyond the ends repeat the end pixels.
void boxLine(const std::uint8_t* src, std::uint8_t* dst, int count, int step, int radius) {
    // The window covers 2*radius+1 pixels. In 16-bit fixed point, (sum * reciprocal + 0.5) >> 16
    // rounds the average, and sum * reciprocal stays under 255 * 65536, well inside 32 bits.
    const int window = 2 * radius + 1;
    // Dividing by the window as a multiply and shift keeps the loop cheap.
    const std::uint32_t reciprocal = (1u << 16) / static_cast<std::uint32_t>(window);
    auto pixel = [&](int i) {
        return src + static_cast<std::ptrdiff_t>(std::clamp(i, 0, count - 1)) * step;
    };
    std::uint32_t sum[4] = {0, 0, 0, 0};
    for (int i = -radius; i <= radius; ++i) {
        const std::uint8_t* p = pixel(i);
        for (int c = 0; c < 4; ++c)
            sum[c] += p[c];
    }
    // Output goes to a separate packed buffer because the sliding window still reads pixels to the
    // left of the one being written.
    for (int i = 0; i < count; ++i) {
        std::uint8_t* out = dst + static_cast<std::ptrdiff_t>(i) * 4;
        for (int c = 0; c < 4; ++c)
            out[c] = static_cast<std::uint8_t>(
                std::min<std::uint32_t>(255, (sum[c] * reciprocal + (1u << 15)) >> 16));
        const std::uint8_t* in = pixel(i + radius + 1);
        const std::uint8_t* leaving = pixel(i - radius);
        // The difference can be negative; added as unsigned it wraps back to the right total,
        // since the leaving pixel was already part of the sum.
        for (int c = 0; c < 4; ++c)
            sum[c] += in[c] - leaving[c];
    }
}

} // namespace

void boxBlur(cairo_surface_t* surface, int radius) {
    if (radius <= 0 || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE)
        return;
    // Flushing before touching the bytes and marking the surface dirty after keeps cairo's view of
    // the surface in step with the direct writes.
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    std::uint8_t* pixels = cairo_image_surface_get_data(surface);
    if (!pixels || width <= 0 || height <= 0)
        return;
    std::vector<std::uint8_t> line(static_cast<std::size_t>(std::max(width, height)) * 4);
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < height; ++y) {
            std::uint8_t* row = pixels + static_cast<std::ptrdiff_t>(y) * stride;
            boxLine(row, line.data(), width, 4, radius);
            std::copy_n(line.data(), static_cast<std::size_t>(width) * 4, row);
        }
        for (int x = 0; x < width; ++x) {
            // A column starts at x*4 and steps by stride; its blurred values come back packed and
            // are written back one pixel at a time.
            std::uint8_t* column = pixels + static_cast<std::ptrdiff_t>(x) * 4;
            boxLine(column, line.data(), height, stride, radius);
            for (int y = 0; y < height; ++y)
                std::copy_n(line.data() + static_cast<std::ptrdiff_t>(y) * 4, 4,
                            column + static_cast<std::ptrdiff_t>(y) * stride);
        }
    }
    cairo_surface_mark_dirty(surface);
}

void blurBackdrop(graphics::GraphicsContext& context, graphics::Rect area, double radius) {
    cairo_t* cr = context.cairo();
    cairo_surface_t* target = cairo_get_target(cr);
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE)
        return;
    // The area's extent in the target's pixels.
    double xs[4] = {area.minX(), area.maxX(), area.minX(), area.maxX()};
    double ys[4] = {area.minY(), area.minY(), area.maxY(), area.maxY()};
    // Transforming all four corners keeps the box right under rotation or skew; floor and ceil
    // widen it to whole pixels.
    for (int i = 0; i < 4; ++i)
        cairo_user_to_device(cr, &xs[i], &ys[i]);
    const int x0 = std::max(0, static_cast<int>(std::floor(*std::min_element(xs, xs + 4))));
    const int y0 = std::max(0, static_cast<int>(std::floor(*std::min_element(ys, ys + 4))));
    const int x1 = std::min(cairo_image_surface_get_width(target),
                            static_cast<int>(std::ceil(*std::max_element(xs, xs + 4))));
    const int y1 = std::min(cairo_image_surface_get_height(target),
                            static_cast<int>(std::ceil(*std::max_element(ys, ys + 4))));
    if (x1 <= x0 || y1 <= y0)
        return;
    double unitX = 1, unitY = 0;
    cairo_user_to_device_distance(cr, &unitX, &unitY);
    // The device length of one user-space x unit, for example 2 on a context scaled by 2.
    const double pixelsPerPoint = std::hypot(unitX, unitY);

    // Rounding up covers a partial last block: a 101-pixel span becomes 26 small pixels.
    const int smallWidth = std::max(1, (x1 - x0 + shrinkFactor - 1) / shrinkFactor);
    const int smallHeight = std::max(1, (y1 - y0 + shrinkFactor - 1) / shrinkFactor);
    cairo_surface_t* small =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, smallWidth, smallHeight);
    cairo_t* shrink = cairo_create(small);
    cairo_scale(shrink, 1.0 / shrinkFactor, 1.0 / shrinkFactor);
    // The offset puts the box's top-left at the small surface's origin; PAD repeats edge pixels
    // for the part of the last block past the box.
    cairo_set_source_surface(shrink, target, -x0, -y0);
    cairo_pattern_set_filter(cairo_get_source(shrink), CAIRO_FILTER_GOOD);
    cairo_pattern_set_extend(cairo_get_source(shrink), CAIRO_EXTEND_PAD);
    cairo_set_operator(shrink, CAIRO_OPERATOR_SOURCE);
    cairo_paint(shrink);
    cairo_destroy(shrink);
    // The radius is in small-surface pixels: radius 20 at 2 pixels per point gives 20 * 2 / 4 / 2
    // = 5, and it is never less than 1.
    boxBlur(small,
            std::max(1, static_cast<int>(std::lround(radius * pixelsPerPoint / shrinkFactor / 2))));

    cairo_save(cr);
    // The path is added in user space before the matrix is reset, so the fill still covers exactly
    // area while each small pixel is stretched over four device pixels per side.
    cairo_rectangle(cr, area.minX(), area.minY(), area.width(), area.height());
    cairo_identity_matrix(cr);
    cairo_translate(cr, x0, y0);
    cairo_scale(cr, shrinkFactor, shrinkFactor);
    cairo_set_source_surface(cr, small, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_surface_destroy(small);
}

} // namespace ui
