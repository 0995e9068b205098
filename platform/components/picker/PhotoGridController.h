//===- platform/components/picker/PhotoGridController.h - The library's pictures --===//
//
// The first screen of the picker's photo-library source: every picture of the
// photo library in a grid of four square thumbnails a row (oldest first, so the
// newest sit at the bottom, where the grid opens), "Cancel" on the right of the
// bar and "Files" on the left, which opens the file browser. An empty library
// says so and offers the file browser in the middle of the screen.
//
// Thumbnails come from the photo library's image manager at the cells' pixel
// size; a tap picks the picture (its original file, decoded whole).
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/photos/Asset.h"
#include "platform/ui/collections/CollectionView.h"
#include "platform/ui/controllers/ViewController.h"

#include <memory>
#include <vector>

namespace components {

class ImagePickerController;

class PhotoGridController final : public ui::ViewController,
                                  public ui::CollectionViewDataSource,
                                  public ui::CollectionViewDelegate {
public:
    static constexpr int columns = 4;
    static constexpr double spacing = 2;

    explicit PhotoGridController(std::weak_ptr<ImagePickerController> picker);

    const std::vector<photos::Asset>& assets() const { return m_assets; }
    const std::shared_ptr<ui::CollectionView>& collectionView() const { return m_grid; }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    int numberOfItems(ui::CollectionView&, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView&,
                                                        ui::IndexPath indexPath) override;
    void didSelectItem(ui::CollectionView&, ui::IndexPath indexPath) override;

private:
    void showEmptyState();

    std::weak_ptr<ImagePickerController> m_picker;
    std::vector<photos::Asset> m_assets;
    std::shared_ptr<ui::CollectionView> m_grid;
    std::shared_ptr<ui::View> m_emptyState;
    bool m_scrolledToEnd = false;
};

} // namespace components
