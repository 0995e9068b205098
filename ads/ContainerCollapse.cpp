/*
 * Squeezes a container to 1% along one axis while fading it to alpha 0 over one second, then hides
 * it when the completion runs, whatever its finished flag. A null container is ignored.
 */
#include "ads/ContainerCollapse.h"

#include "platform/ui/animation/Animation.h"

void ads::collapseAdContainer(const std::shared_ptr<ui::View>& container, CollapseAxis axis) {
    if (!container)
        return;
    const auto squeezed = axis == CollapseAxis::horizontal
                              ? graphics::AffineTransform::scale(0.01, 1)
                              : graphics::AffineTransform::scale(1, 0.01);
    ui::animate(
        1.0,
        [container, squeezed] {
            container->setTransform(squeezed);
            container->setAlpha(0);
        },
        [container](bool) { container->setHidden(true); });
}
