//===- platform/ui/views/Label.h - A view that shows text -----------------===//
//
// Shows its text in one font and colour, aligned, wrapped to at most
// `numberOfLines` lines (0: no limit) and centred vertically, through
// graphics::TextLayout. Its intrinsic size is the text's size: on one line, or
// wrapped to its current width when it may take several lines (a layout pass
// that changes the width measures again).
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/graphics/TextLayout.h"
#include "platform/ui/views/View.h"

#include <string>

namespace ui {

class Label : public View {
public:
    explicit Label(std::string text = {});

    const std::string& text() const { return m_text; }
    void setText(std::string text);
    const graphics::Font& font() const { return m_style.font; }
    void setFont(graphics::Font font);
    Color textColor() const { return m_style.color; }
    void setTextColor(Color color) { m_style.color = color; }
    graphics::TextAlignment textAlignment() const { return m_style.alignment; }
    void setTextAlignment(graphics::TextAlignment alignment) { m_style.alignment = alignment; }
    int numberOfLines() const { return m_style.numberOfLines; }
    void setNumberOfLines(int lines);

    Size intrinsicContentSize() const override;
    Size sizeThatFits(Size size) const override;
    void draw(graphics::GraphicsContext& context) const override;

private:
    std::string m_text;
    graphics::TextStyle m_style;
};

} // namespace ui
