//===- editors/SketchCameraCell.cpp - One filter of the sketch camera's strip ===//

#include "editors/SketchCameraCell.h"

#include "platform/ui/app/Nib.h"
#include "platform/ui/views/ImageView.h"

namespace {

// The thumbnail sits a little inside the cell so neighbouring marks never touch.
constexpr double thumbnailInset = 4;

// Builds the nib's only view: a 70 x 70 cell whose thumbnail sits 4 points in at 62 x 62 and
// follows the cell's size through its autoresizing mask. The owner argument is not used.
std::vector<std::shared_ptr<ui::View>> buildCell(const std::shared_ptr<ui::OutletOwner>&) {
    auto cell = std::make_shared<SketchCameraCell>(graphics::Rect::make(0, 0, 70, 70));
    auto image = std::make_shared<ui::ImageView>();
    image->setFrame(graphics::Rect::make(thumbnailInset, thumbnailInset, 70 - 2 * thumbnailInset,
                                         70 - 2 * thumbnailInset));
    image->setAutoresizingMask(ui::flexibleWidth | ui::flexibleHeight);
    image->setContentMode(ui::ContentMode::scaleAspectFill);
    image->setClipsToBounds(true);
    image->layer().setCornerRadius(6);
    cell->contentView()->addSubview(image);
    cell->imageView = image;
    cell->connectOutlet("imageView", image);
    // A new cell starts unmarked; the strip's data source marks it when it should be.
    cell->clearSelectedBorder();
    return {cell};
}

} // namespace

// The border sits on the thumbnail's layer, so it follows the 6-point rounded corners inside the
// inset.
void SketchCameraCell::setSelectedBorder() {
    if (const auto image = imageView.lock()) {
        image->layer().setBorderColor(graphics::Color::black());
        image->layer().setBorderWidth(borderWidth);
    }
}

// A clear colour and zero width together remove the mark.
void SketchCameraCell::clearSelectedBorder() {
    if (const auto image = imageView.lock()) {
        image->layer().setBorderColor(graphics::Color::clear());
        image->layer().setBorderWidth(0);
    }
}

void editors::registerSketchCameraCellNib() {
    ui::Nib::registerNib("SketchCameraCell", buildCell);
}
