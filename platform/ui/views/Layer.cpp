//===- platform/ui/views/Layer.cpp - A view's drawing properties ----------===//
#include "platform/ui/views/Layer.h"

#include "platform/ui/rendering/Renderer.h"
#include "platform/ui/views/View.h"

namespace ui {

// Masking and opacity keep no state in the layer; they read and write the owning view's
// clips-to-bounds and alpha.
bool Layer::masksToBounds() const {
    return m_owner.clipsToBounds();
}

void Layer::setMasksToBounds(bool masks) {
    m_owner.setClipsToBounds(masks);
}

double Layer::opacity() const {
    return m_owner.alpha();
}

void Layer::setOpacity(double opacity) {
    m_owner.setAlpha(opacity);
}

void Layer::render(graphics::GraphicsContext& context) const {
    const graphics::Rect bounds = m_owner.presentationBounds();
    // The translation by the presentation bounds origin is undone by restoreState, so the caller's
    // context is left as it was.
    context.saveState();
    context.translate(bounds.minX(), bounds.minY());
    Renderer::renderContents(m_owner, context.cairo());
    context.restoreState();
}

} // namespace ui
