//===- album/ImageViewerAttachment.cpp - Opening the paging viewer from an image view -===//
#include "album/ImageViewerAttachment.h"

#include "album/ImageCarouselViewController.h"
#include "platform/ui/app/Window.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/views/ImageView.h"

ImageViewerContent album::makeImageViewerContent(std::optional<std::vector<photos::Asset>> assets,
                                                 const std::vector<graphics::ImagePtr>& images) {
    // Every picture, including a null one, becomes an `image` item in the same order.
    std::vector<ImageItem> items;
    items.reserve(images.size());
    for (const auto& image : images)
        items.push_back(ImageItem::image(image));
    ImageViewerContent content;
    // The assets are moved into one shared, read-only vector that the recognizer can hold. Without
    // assets, `content.assets` stays null.
    if (assets)
        content.assets = std::make_shared<const std::vector<photos::Asset>>(std::move(*assets));
    // The data source holds all the items and keeps them in its `imageItems` vector.
    content.datasource = std::make_shared<SimpleImageDatasource>(std::move(items));
    return content;
}

void album::setupImageViewer(ui::ImageView& imageView,
                             std::optional<std::vector<photos::Asset>> assets,
                             const std::vector<graphics::ImagePtr>& images, int initialIndex,
                             std::vector<ImageViewerOption> options,
                             const std::shared_ptr<ui::ViewController>& from,
                             std::shared_ptr<ImageLoader> imageLoader) {
    // This overload wraps the pictures and assets into an `ImageViewerContent`, then sets up the
    // viewer as the other overload does.
    album::setupImageViewer(imageView, album::makeImageViewerContent(std::move(assets), images),
                            initialIndex, std::move(options), from, std::move(imageLoader));
}

void album::setupImageViewer(ui::ImageView& imageView, const ImageViewerContent& content,
                             int initialIndex, std::vector<ImageViewerOption> options,
                             const std::shared_ptr<ui::ViewController>& from,
                             std::shared_ptr<ImageLoader> imageLoader) {
    // If the image view already has a `TapWithDataRecognizer`, it is reused: the last one found is
    // updated in place instead of adding another tap action.
    std::shared_ptr<TapWithDataRecognizer> recognizer;
    for (const auto& attached : imageView.gestureRecognizers()) {
        if (auto tap = std::dynamic_pointer_cast<TapWithDataRecognizer>(attached))
            recognizer = tap;
    }
    imageView.setUserInteractionEnabled(true);
    imageView.setContentMode(album::contentModeOption(options));
    imageView.setClipsToBounds(true);
    if (!recognizer) {
        recognizer = std::make_shared<TapWithDataRecognizer>();
        recognizer->setNumberOfTouchesRequired(1);
        recognizer->setNumberOfTapsRequired(1);
        recognizer->addAction([](ui::GestureRecognizer& tap) {
            album::showImageViewer(static_cast<TapWithDataRecognizer&>(tap));
        });
    }
    // The recognizer holds the data source strongly. That is what keeps alive the data source the
    // viewer only holds weakly.
    recognizer->assets = content.assets;
    recognizer->imageDatasource = content.datasource;
    recognizer->imageLoader = std::move(imageLoader);
    recognizer->initialIndex = initialIndex;
    recognizer->options = std::move(options);
    recognizer->from = from;
    imageView.addGestureRecognizer(recognizer);
}

void album::showImageViewer(TapWithDataRecognizer& recognizer) {
    auto sourceView = std::dynamic_pointer_cast<ui::ImageView>(recognizer.view());
    // An empty list, or an index outside it, has no page to open on.
    auto datasource = recognizer.imageDatasource;
    // Nothing opens without an image view, without a data source, or when the index is out of
    // range. With 3 items, index 3 or -1 returns here.
    if (!sourceView || !datasource || recognizer.initialIndex < 0 ||
        recognizer.initialIndex >= datasource->imageCount())
        return;
    std::shared_ptr<ImageLoader> loader = recognizer.imageLoader;
    // With no loader given, each opening builds a fresh `URLSessionImageLoader`.
    if (!loader)
        loader = std::make_shared<URLSessionImageLoader>();
    std::optional<std::vector<photos::Asset>> assets;
    // The viewer gets its own copy of the shared asset list.
    if (recognizer.assets)
        assets = *recognizer.assets;
    auto viewer = std::make_shared<ImageCarouselViewController>(
        std::move(assets), sourceView, recognizer.imageDatasource, std::move(loader),
        recognizer.options, recognizer.initialIndex);
    auto presenter = recognizer.from.lock();
    // If the chosen presenter is gone, the topmost presented controller is used. If there is none,
    // the tap does nothing.
    if (!presenter)
        presenter = album::topmostPresented();
    if (presenter)
        presenter->present(viewer, true);
}

std::shared_ptr<ui::ViewController> album::topmostPresented() {
    auto window = ui::Window::keyWindow();
    if (!window)
        return nullptr;
    auto root = window->rootViewController();
    if (!root)
        return nullptr;
    // Only one level is followed: the root's presented controller if there is one, otherwise the
    // root itself.
    if (auto presented = root->presentedViewController())
        return presented;
    return root;
}
