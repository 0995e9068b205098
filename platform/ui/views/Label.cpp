//===- platform/ui/views/Label.cpp - A view that shows text ---------------===//
#include "platform/ui/views/Label.h"

#include <limits>

namespace ui {

Label::Label(std::string text) : m_text(std::move(text)) {
    setUserInteractionEnabled(false);
}

// Returning early on unchanged text keeps an equal assignment from invalidating the intrinsic
// size.
void Label::setText(std::string text) {
    if (text == m_text)
        return;
    m_text = std::move(text);
    invalidateIntrinsicContentSize();
}

// The font and the line limit change the measured size, so their setters invalidate the intrinsic
// size; the colour and alignment setters in the header do not.
void Label::setFont(graphics::Font font) {
    m_style.font = std::move(font);
    invalidateIntrinsicContentSize();
}

void Label::setNumberOfLines(int lines) {
    m_style.numberOfLines = lines;
    invalidateIntrinsicContentSize();
}

Size Label::intrinsicContentSize() const {
    if (m_text.empty())
        return {0, 0};
    // A label that may wrap (numberOfLines 0 or above 1) measures at its current width once it has
    // one; otherwise it measures unbounded, on one line. With numberOfLines 0 and a width of 200,
    // the text wraps at 200.
    const double width = m_style.numberOfLines != 1 && bounds().width() > 0
                             ? bounds().width()
                             : std::numeric_limits<double>::infinity();
    return graphics::TextLayout(m_text, m_style).measure(width);
}

Size Label::sizeThatFits(Size size) const {
    if (m_text.empty())
        return {0, 0};
    // A proposed width of 0 or less means no width limit.
    const double width = size.width > 0 ? size.width : std::numeric_limits<double>::infinity();
    return graphics::TextLayout(m_text, m_style).measure(width);
}

void Label::draw(graphics::GraphicsContext& context) const {
    if (m_text.empty())
        return;
    // The text is laid out in the whole bounds size, placed at the origin of the view's own
    // drawing space.
    graphics::TextLayout(m_text, m_style).draw(context, Rect{{0, 0}, bounds().size});
}

} // namespace ui
