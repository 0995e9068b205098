//===- platform/ui/views/ActivityIndicatorView.h - The spinning wheel -----===//
//
// Twelve spokes that turn once a second (on the dispatch clock) while
// animating. With `hidesWhenStopped` (the default) it is hidden whenever it is
// not animating, and shown by `startAnimating`.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/ui/views/View.h"

#include <optional>

namespace ui {

enum class ActivityIndicatorStyle { medium, large, white, whiteLarge, gray };

class ActivityIndicatorView : public View {
public:
    explicit ActivityIndicatorView(ActivityIndicatorStyle style = ActivityIndicatorStyle::medium);

    ActivityIndicatorStyle style() const { return m_style; }
    void setStyle(ActivityIndicatorStyle style);
    // The spokes' colour; by default grey, or white for the white styles.
    Color color() const;
    void setColor(std::optional<Color> color) { m_color = color; }
    bool hidesWhenStopped() const { return m_hidesWhenStopped; }
    void setHidesWhenStopped(bool hides);

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return m_animating; }

    Size intrinsicContentSize() const override;
    void draw(graphics::GraphicsContext& context) const override;

private:
    ActivityIndicatorStyle m_style;
    std::optional<Color> m_color;
    bool m_hidesWhenStopped = true;
    bool m_animating = false;
    double m_startTime = 0;
};

} // namespace ui
