//===- platform/ui/views/Layer.h - A view's drawing properties ------------===//
//
// Every view has one layer (`View::layer()`): the properties that decide how
// the view's rectangle is drawn beyond its background colour — rounded corners,
// a border, a drop shadow — and the way to draw the view with its subtree into
// a graphics context (`render`), which is how screens snapshot a view.
//
// The layer's opacity is the view's alpha and its masking is the view's
// clips-to-bounds: both are one value seen from two sides.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/GraphicsContext.h"

#include <memory>
#include <optional>

// cairo's own declaration, for the shadow cache's surface.
typedef struct _cairo_surface cairo_surface_t;

namespace ui {

class View;

class Layer {
public:
    explicit Layer(View& owner) : m_owner(owner) {}
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius) { m_cornerRadius = radius; }
    bool masksToBounds() const;
    void setMasksToBounds(bool masks);

    double borderWidth() const { return m_borderWidth; }
    void setBorderWidth(double width) { m_borderWidth = width; }
    graphics::Color borderColor() const { return m_borderColor; }
    void setBorderColor(graphics::Color color) { m_borderColor = color; }

    // The shadow is drawn when its opacity is above 0 (the default is 0, no shadow).
    std::optional<graphics::Color> shadowColor() const { return m_shadowColor; }
    void setShadowColor(std::optional<graphics::Color> color) { m_shadowColor = color; }
    double shadowOpacity() const { return m_shadowOpacity; }
    void setShadowOpacity(double opacity) { m_shadowOpacity = opacity; }
    graphics::Size shadowOffset() const { return m_shadowOffset; }
    void setShadowOffset(graphics::Size offset) { m_shadowOffset = offset; }
    double shadowRadius() const { return m_shadowRadius; }
    void setShadowRadius(double radius) { m_shadowRadius = radius; }

    double opacity() const;
    void setOpacity(double opacity);

    // Draws the view and its subviews into `context` in the layer's own coordinate space,
    // as the screen shows them now: a point (x, y) of the view's bounds lands at
    // (x, y), so a scrolled view draws its visible area at its content offset
    // (translate by minus the offset first to bring it to the origin). The layer's
    // own opacity and transform are not applied.
    void render(graphics::GraphicsContext& context) const;

    // The blurred shadow shape the renderer made last, kept while the shape, blur
    // and pixel scale stay the same, so unchanged shadows are not blurred again.
    struct ShadowMask {
        graphics::Size size;
        double cornerRadius = 0;
        double radius = 0;
        double scale = 0;
        int margin = 0;
        std::shared_ptr<cairo_surface_t> surface;
    };
    std::optional<ShadowMask>& shadowMaskCache() const { return m_shadowMask; }

private:
    View& m_owner;
    double m_cornerRadius = 0;
    double m_borderWidth = 0;
    graphics::Color m_borderColor = graphics::Color::black();
    std::optional<graphics::Color> m_shadowColor = graphics::Color::black();
    double m_shadowOpacity = 0;
    graphics::Size m_shadowOffset{0, -3};
    double m_shadowRadius = 3;
    mutable std::optional<ShadowMask> m_shadowMask;
};

} // namespace ui
