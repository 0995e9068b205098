//===- album/ViewerChrome.cpp - The look both image viewers share ---------===//
#include "album/ViewerChrome.h"

#include "common/HouseStyle.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/NavigationBar.h"
#include "platform/ui/layout/LayoutConstraint.h"
#include "platform/ui/layout/LayoutGuide.h"

std::shared_ptr<ui::Button> album::makeViewerBarButton(const std::string& title) {
    auto button =
        std::make_shared<ui::Button>(ui::ButtonType::custom, graphics::Rect::make(0, 0, 100, 40));
    button->setTitle(title);
    button->setTitleColor(housestyle::inkOnFill());
    button->setBackgroundColor(housestyle::ink().withAlpha(0.5));
    button->layer().setCornerRadius(8);
    // The title doubles as the accessibility identifier, so buttons with equal titles cannot be
    // told apart that way.
    button->setAccessibilityIdentifier(title);
    return button;
}

void album::insertNavigationBar(ui::NavigationBar& bar, ui::View& view) {
    // The bar must already be owned by a shared pointer for shared_from_this. It is added before
    // the constraints are activated because anchors of views without a common ancestor cannot be
    // constrained.
    view.addSubview(bar.shared_from_this());
    bar.setTranslatesAutoresizingMaskIntoConstraints(false);
    ui::LayoutConstraint::activate({
        bar.leftAnchor().constraintEqualTo(view.leftAnchor()),
        bar.rightAnchor().constraintEqualTo(view.rightAnchor()),
        bar.topAnchor().constraintEqualTo(view.safeAreaLayoutGuide()->topAnchor()),
    });
}
