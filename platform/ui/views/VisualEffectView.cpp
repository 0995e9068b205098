//===- platform/ui/views/VisualEffectView.cpp - Frosted glass -------------===//
#include "platform/ui/views/VisualEffectView.h"

#include "platform/ui/rendering/Blur.h"

namespace ui {

namespace {

// Maps each blur style to the tint painted over the blurred backdrop. The dark style alone uses a
// low first value, and the other styles differ only in the second.
Color washFor(BlurStyle style) {
    switch (style) {
    case BlurStyle::extraLight:
        return Color::grey(0.97, 0.8);
    case BlurStyle::light:
        return Color::grey(0.97, 0.6);
    case BlurStyle::dark:
        return Color::grey(0.11, 0.73);
    case BlurStyle::regular:
        return Color::grey(0.97, 0.5);
    case BlurStyle::prominent:
        return Color::grey(0.97, 0.7);
    }
    // This is reached only for a value outside the listed enumerators, and then no tint is
    // painted.
    return Color::clear();
}

} // namespace

VisualEffectView::VisualEffectView(std::optional<BlurStyle> effect, Rect frame)
    : View(frame), m_effect(effect) {
}

const std::shared_ptr<View>& VisualEffectView::contentView() {
    if (!m_contentView) {
        // The view is sized to the bounds at creation, and the autoresizing mask keeps it filling
        // them as they change later.
        m_contentView = std::make_shared<View>(Rect{{0, 0}, bounds().size});
        m_contentView->setAutoresizingMask(flexibleWidth | flexibleHeight);
        // As a subview it draws after this view's own draw, so the content stays sharp above the
        // blur.
        addSubview(m_contentView);
    }
    return m_contentView;
}

// The area starts at the local origin rather than the frame's. The blur comes first so the tint
// lands on the blurred pixels.
void VisualEffectView::draw(graphics::GraphicsContext& context) const {
    if (!m_effect)
        return;
    const Rect area{{0, 0}, bounds().size};
    blurBackdrop(context, area, blurRadius);
    context.fill(area, washFor(*m_effect));
}

} // namespace ui
