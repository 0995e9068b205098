//===- album/AlbumImageCell.cpp - One thumbnail of the album grid ---------===//
#include "album/AlbumImageCell.h"

#include "platform/graphics/NamedImage.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/views/ImageView.h"

std::shared_ptr<AlbumImageCell> AlbumImageCell::make() {
    auto cell = std::make_shared<AlbumImageCell>();
    auto image = std::make_shared<ui::ImageView>();
    image->setContentMode(ui::ContentMode::scaleAspectFill);
    image->setClipsToBounds(true);
    image->setBackgroundColor(graphics::Color::grey(0.95));
    image->setDecodesOffMainThread(true);
    // Sized by its mask rather than by constraints: a scrolled grid then has no
    // cell for the layout engine to solve again on every frame.
    const auto& content = cell->contentView();
    image->setFrame(content->bounds());
    image->setAutoresizingMask(ui::flexibleWidth | ui::flexibleHeight);
    content->addSubview(image);
    cell->imageView = image;
    cell->connectOutlet("imageView", image);
    image->setImage(graphics::namedImage("Album.ImagePlaceholder", ui::Screen::main().scale()));
    return cell;
}

void AlbumImageCell::setHighlighted(bool highlighted) {
    CollectionViewCell::setHighlighted(highlighted);
    animateHighlight(highlighted);
}

void AlbumImageCell::animateHighlight(bool highlighted) {
    const double scale = highlighted ? highlightScale : 1;
    ui::animate(highlightDuration,
                [&] { setTransform(graphics::AffineTransform::scale(scale, scale)); });
}
