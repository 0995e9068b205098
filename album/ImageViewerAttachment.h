//===- album/ImageViewerAttachment.h - Opening the paging viewer from an image view -===//
//
// `setupImageViewer` turns an image view into a thumbnail that opens the paging
// viewer when tapped: it wraps every picture as an `image` item of a new
// `SimpleImageDatasource`, turns on interaction and clipping, sets the content
// mode (the last `contentMode` option, else aspect fill), and puts the data on
// the view's one `TapWithDataRecognizer` — made on the first call, refreshed on
// later ones, so a reused grid cell never carries two.
//
// A grid whose every thumbnail opens the same list makes that list's
// `ImageViewerContent` once and hands it to each cell: copying a thousand
// assets and items into every cell that scrolls into view would cost each new
// row of the grid milliseconds.
//
// The tap (`showImageViewer`) opens an `ImageCarouselViewController` over the
// stored data, at the stored index, with the stored loader or a new
// `URLSessionImageLoader`, presented animated from the stored `from` screen
// while it exists, else from `topmostPresented()`; with neither, or with an
// empty list (or an index outside it), nothing opens.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "album/ImageDataSource.h"
#include "album/ImageLoader.h"
#include "album/ImageViewerOption.h"
#include "platform/graphics/Image.h"
#include "platform/photos/Asset.h"
#include "platform/ui/gestures/TapGestureRecognizer.h"

#include <memory>
#include <optional>
#include <vector>

namespace ui {
class ImageView;
class ViewController;
} // namespace ui

// The assets and pictures a viewer pages through, shared by every thumbnail
// that opens them. Nothing changes either after it is made: a changed list
// makes a new one.
struct ImageViewerContent {
    // Absent when the viewer is given no assets (then it cannot delete).
    std::shared_ptr<const std::vector<photos::Asset>> assets;
    std::shared_ptr<ImageDataSource> datasource;
};

namespace album {

ImageViewerContent makeImageViewerContent(std::optional<std::vector<photos::Asset>> assets,
                                          const std::vector<graphics::ImagePtr>& images);

} // namespace album

// The tap recogniser that carries what the viewer needs.
class TapWithDataRecognizer : public ui::TapGestureRecognizer {
public:
    using ui::TapGestureRecognizer::TapGestureRecognizer;

    std::weak_ptr<ui::ViewController> from;
    std::shared_ptr<const std::vector<photos::Asset>> assets;
    // Kept alive here: the viewer only holds it weakly.
    std::shared_ptr<ImageDataSource> imageDatasource;
    std::shared_ptr<ImageLoader> imageLoader;
    int initialIndex = 0;
    std::vector<ImageViewerOption> options;
};

namespace album {

void setupImageViewer(ui::ImageView& imageView, std::optional<std::vector<photos::Asset>> assets,
                      const std::vector<graphics::ImagePtr>& images, int initialIndex = 0,
                      std::vector<ImageViewerOption> options = {},
                      const std::shared_ptr<ui::ViewController>& from = nullptr,
                      std::shared_ptr<ImageLoader> imageLoader = nullptr);
void setupImageViewer(ui::ImageView& imageView, const ImageViewerContent& content,
                      int initialIndex = 0, std::vector<ImageViewerOption> options = {},
                      const std::shared_ptr<ui::ViewController>& from = nullptr,
                      std::shared_ptr<ImageLoader> imageLoader = nullptr);

// The tap's action: opens the viewer for the recogniser's image view.
void showImageViewer(TapWithDataRecognizer& recognizer);

// The key window's root controller, or the controller it presents (one level);
// null without a key window or a root.
std::shared_ptr<ui::ViewController> topmostPresented();

} // namespace album
