//===- editors/ArtCartoonCell.h - One style of the style editor's strip ----===//
//
// The cell shows a style's thumbnail. It draws its own selection border: the
// style editor posts "DidSelectArtCartoonFilter" with the selected IndexPath,
// and every cell loaded from the nib "ArtCartoonCell" listens from the moment
// it is loaded until it is released, so a tap moves the border from the old
// cell to the new one without reloading the strip.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/collections/CollectionViewCell.h"
#include "platform/ui/collections/IndexPath.h"
#include "platform/ui/views/ImageView.h"

#include <memory>
#include <optional>

inline constexpr const char* DidSelectArtCartoonFilter = "DidSelectArtCartoonFilter";

class ArtCartoonCell : public ui::CollectionViewCell {
public:
    static constexpr const char* nibName = "ArtCartoonCell";
    static constexpr double selectionBorderWidth = 2;

    using ui::CollectionViewCell::CollectionViewCell;
    ~ArtCartoonCell() override;

    // Registers the nib "ArtCartoonCell": a 70 x 70 cell filled by its thumbnail.
    static void registerNib();

    std::weak_ptr<ui::ImageView> imageView;
    std::optional<ui::IndexPath> indexPath;

    // Runs once the nib has built the cell: starts listening for selections.
    void awakeFromNib();
    void didSelectFilterWithNotification(const foundation::Notification& notification);

    // The border of a selected thumbnail, or none.
    void showSelection(bool selected);

private:
    foundation::ObserverToken m_selectionObserver;
};
