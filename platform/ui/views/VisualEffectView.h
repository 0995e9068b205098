//===- platform/ui/views/VisualEffectView.h - Frosted glass ---------------===//
//
// Blurs whatever is drawn behind it and washes it with a light or dark tint;
// its subviews go in `contentView()`, drawn sharp on top. Without an effect it
// draws nothing of its own. Setting the effect inside an animation does not
// fade it; animate the view's alpha instead.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/ui/views/View.h"

#include <optional>

namespace ui {

enum class BlurStyle { extraLight, light, dark, regular, prominent };

class VisualEffectView : public View {
public:
    // The blur radius in points.
    static constexpr double blurRadius = 20;

    explicit VisualEffectView(std::optional<BlurStyle> effect = std::nullopt, Rect frame = {});

    std::optional<BlurStyle> effect() const { return m_effect; }
    void setEffect(std::optional<BlurStyle> effect) { m_effect = effect; }
    // The view that holds the content, made on first use, always filling the bounds.
    const std::shared_ptr<View>& contentView();

    void draw(graphics::GraphicsContext& context) const override;

private:
    std::optional<BlurStyle> m_effect;
    std::shared_ptr<View> m_contentView;
};

} // namespace ui
