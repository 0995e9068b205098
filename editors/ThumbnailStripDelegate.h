//===- editors/ThumbnailStripDelegate.h - How the editors' strips lay out ---===//
//
// The editing screens answer their strip's flow layout alike: square items of
// the house thumbnail side, no space between the items of a line, no section
// insets, and the screen's own spacing between lines (none unless it gives
// one). A screen that is its strip's delegate derives from this in place of
// `ui::CollectionViewDelegate`.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/ui/collections/CollectionView.h"

class ThumbnailStripDelegate : public ui::CollectionViewDelegate {
public:
    explicit ThumbnailStripDelegate(double lineSpacing = 0) : m_lineSpacing(lineSpacing) {}

    std::optional<graphics::Size>
    sizeForItem(ui::CollectionView&, const ui::CollectionViewFlowLayout&, ui::IndexPath) override;
    std::optional<double> minimumLineSpacing(ui::CollectionView&,
                                             const ui::CollectionViewFlowLayout&, int) override;
    std::optional<double>
    minimumInteritemSpacing(ui::CollectionView&, const ui::CollectionViewFlowLayout&, int) override;
    std::optional<graphics::EdgeInsets>
    insetForSection(ui::CollectionView&, const ui::CollectionViewFlowLayout&, int) override;

private:
    double m_lineSpacing;
};
