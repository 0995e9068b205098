//===- editors/ThumbnailStripDelegate.cpp - How the editors' strips lay out -===//
#include "editors/ThumbnailStripDelegate.h"

#include "common/HouseStyle.h"

// Every index path gets the same square, so items never differ in size within a strip.
std::optional<graphics::Size>
ThumbnailStripDelegate::sizeForItem(ui::CollectionView&, const ui::CollectionViewFlowLayout&,
                                    ui::IndexPath) {
    return graphics::Size{housestyle::thumbnailSide, housestyle::thumbnailSide};
}

std::optional<double>
ThumbnailStripDelegate::minimumLineSpacing(ui::CollectionView&, const ui::CollectionViewFlowLayout&,
                                           int) {
    // The spacing passed to the constructor, or 0 when the screen gave none.
    return m_lineSpacing;
}

std::optional<double>
ThumbnailStripDelegate::minimumInteritemSpacing(ui::CollectionView&,
                                                const ui::CollectionViewFlowLayout&, int) {
    return 0;
}

std::optional<graphics::EdgeInsets>
ThumbnailStripDelegate::insetForSection(ui::CollectionView&, const ui::CollectionViewFlowLayout&,
                                        int) {
    // A value-initialised EdgeInsets, which leaves no margin around the section's items.
    return graphics::EdgeInsets{};
}
