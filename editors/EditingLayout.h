//===- editors/EditingLayout.h - The editing screens' common frame --------===//
//
// The sketch and style editors share one layout, so they read as one program:
// a white root the size of the main screen; the strip of 70-point thumbnails
// 8 points above the safe area's bottom with 16-point margins; the picture,
// aspect-fit on a light grey ground, between the safe area's top and the strip;
// and the adjustment board floating 12 points above the picture's bottom, a
// white panel at 90% with 12-point corners and a soft shadow. Views are laid
// out by constraints; callers fill the board and connect the outlets.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/ui/collections/CollectionView.h"
#include "platform/ui/controls/Slider.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/StackView.h"
#include "platform/ui/views/View.h"

#include <memory>
#include <string>

namespace editinglayout {

// Adds `view` to `parent` for placing by constraints.
template <typename V> std::shared_ptr<V> add(ui::View& parent, std::shared_ptr<V> view) {
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    parent.addSubview(view);
    return view;
}

std::shared_ptr<ui::View> makeRoot();
std::shared_ptr<ui::CollectionView> addStrip(ui::View& root);
std::shared_ptr<ui::ImageView> addPicture(ui::View& root, ui::View& strip);
std::shared_ptr<ui::View> addBoard(ui::View& root, ui::View& picture);
// One row of the board: `title` on a `labelWidth`-point label in 13-point medium
// ink, then `slider`, its track ink up to the value and light grey after it.
std::shared_ptr<ui::StackView> makeSliderRow(const std::string& title,
                                             const std::shared_ptr<ui::Slider>& slider,
                                             double labelWidth);

} // namespace editinglayout
