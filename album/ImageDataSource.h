//===- album/ImageDataSource.h - The items a paging viewer pages through ---===//
//
// The viewer holds its data source weakly; whoever opens the viewer (the tap
// recogniser on a thumbnail) keeps it. Callers ask only for indexes from 0 to
// count - 1.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "album/ImageItem.h"

#include <vector>

class ImageDataSource {
public:
    virtual ~ImageDataSource() = default;
    virtual int imageCount() const = 0;
    virtual ImageItem imageItem(int index) const = 0;
};

class SimpleImageDatasource : public ImageDataSource {
public:
    explicit SimpleImageDatasource(std::vector<ImageItem> items) : imageItems(std::move(items)) {}

    int imageCount() const override { return static_cast<int>(imageItems.size()); }
    ImageItem imageItem(int index) const override {
        return imageItems.at(static_cast<std::size_t>(index));
    }

    std::vector<ImageItem> imageItems;
};
