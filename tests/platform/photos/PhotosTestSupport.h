//===- tests/platform/photos/PhotosTestSupport.h - A fresh library per test -===//
//
// Each test gets its own home folder (so its own Photos/ and permissions), a
// scripted permission prompt it can steer, and helpers to make pictures and to
// wait for answers that arrive on other queues.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Data.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/ImageEncoder.h"
#include "platform/photos/ChangeRequests.h"
#include "platform/photos/PermissionPrompt.h"
#include "platform/photos/PhotoLibrary.h"
#include "tests/support/ScopedHome.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <libexif/exif-data.h>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace photos::testing {

// A picture whose every pixel differs from its neighbours, so scaling and
// encoding mistakes show. `alpha` below 255 makes it translucent.
inline graphics::ImagePtr
makePicture(int width, int height, std::uint8_t alpha = 255,
            graphics::Orientation orientation = graphics::Orientation::up) {
    auto bitmap = graphics::Bitmap::make(width, height,
                                         alpha == 255 ? graphics::AlphaInfo::noneSkipFirst
                                                      : graphics::AlphaInfo::premultipliedFirst);
    for (int y = 0; y < height; ++y) {
        auto* row = bitmap->row(y);
        for (int x = 0; x < width; ++x) {
            auto* pixel = row + x * 4;
            pixel[0] = static_cast<std::uint8_t>((x * 255 / width) * alpha / 255);
            pixel[1] = static_cast<std::uint8_t>((y * 255 / height) * alpha / 255);
            pixel[2] = static_cast<std::uint8_t>(((x + y) % 64) * 4 * alpha / 255);
            pixel[3] = alpha;
        }
    }
    return graphics::Image::make(std::move(bitmap), 1, orientation);
}

// A JPEG carrying an EXIF block whose DateTimeOriginal is `taken`.
inline foundation::Data jpegTakenAt(const char* taken) {
    auto jpeg = graphics::encodeJpeg(*makePicture(48, 32), 0.9).value();
    ExifData* exif = exif_data_new();
    exif_data_set_byte_order(exif, EXIF_BYTE_ORDER_INTEL);
    ExifEntry* entry = exif_entry_new();
    exif_content_add_entry(exif->ifd[EXIF_IFD_EXIF], entry);
    exif_entry_initialize(entry, EXIF_TAG_DATE_TIME_ORIGINAL);
    std::copy_n(taken, 20, entry->data);
    exif_entry_unref(entry);
    unsigned char* block = nullptr;
    unsigned size = 0;
    exif_data_save_data(exif, &block, &size);
    exif_data_unref(exif);

    // The APP1 segment goes right after the start-of-image marker.
    auto& bytes = jpeg.mutableBytes();
    std::vector<std::uint8_t> segment{0xFF, 0xE1, static_cast<std::uint8_t>((size + 2) >> 8),
                                      static_cast<std::uint8_t>((size + 2) & 0xFF)};
    segment.insert(segment.end(), block, block + size);
    std::free(block);
    bytes.insert(bytes.begin() + 2, segment.begin(), segment.end());
    return jpeg;
}

// Something that arrives once, on any thread.
template <typename T> class Arrival {
public:
    void set(T value) {
        std::lock_guard lock(m_mutex);
        m_value = std::move(value);
        m_arrived.notify_all();
    }
    // Waits for the value; fails the test after 30 seconds of real time.
    T wait() {
        std::unique_lock lock(m_mutex);
        const bool arrived =
            m_arrived.wait_for(lock, std::chrono::seconds(30), [&] { return m_value.has_value(); });
        EXPECT_TRUE(arrived) << "nothing arrived";
        return arrived ? *m_value : T{};
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::optional<T> m_value;
};

struct ChangeOutcome {
    bool success = false;
    std::optional<foundation::Error> error;
};

class PhotosTest : public ::testing::Test {
protected:
    void SetUp() override { setPermissionPrompt(prompt); }
    void TearDown() override { setPermissionPrompt(nullptr); }

    std::shared_ptr<PhotoLibrary> library() { return PhotoLibrary::shared(); }

    // Runs a change through performChanges and waits for its completion.
    ChangeOutcome change(PhotoLibrary::ChangeBlock block) {
        Arrival<ChangeOutcome> outcome;
        library()->performChanges(std::move(block),
                                  [&](bool success, const std::optional<foundation::Error>& error) {
                                      outcome.set({success, error});
                                  });
        return outcome.wait();
    }

    // Saves `image` as a new asset, in `album` when given; answers its identifier.
    std::string save(graphics::ImagePtr image,
                     const std::optional<AssetCollection>& album = std::nullopt) {
        std::string identifier;
        const auto outcome = change([&] {
            auto request = AssetChangeRequest::creationRequestForAsset(image);
            identifier = request->placeholderForCreatedAsset()->localIdentifier();
            if (album)
                AssetCollectionChangeRequest::changeRequest(*album)->addAssets(
                    std::vector{*request->placeholderForCreatedAsset()});
        });
        EXPECT_TRUE(outcome.success) << (outcome.error ? outcome.error->message : "");
        return identifier;
    }

    AssetCollection createAlbum(const std::string& title) {
        std::string identifier;
        const auto outcome = change([&] {
            identifier = AssetCollectionChangeRequest::creationRequestForAssetCollection(title)
                             ->placeholderForCreatedAssetCollection()
                             ->localIdentifier();
        });
        EXPECT_TRUE(outcome.success);
        FetchOptions options{Predicate::withFormat("localIdentifier = %@", {identifier})};
        auto found = library()->fetchAssetCollections(
            AssetCollectionType::album, AssetCollectionSubtype::albumRegular, options);
        EXPECT_EQ(found.count(), 1u);
        return found.objectAtIndex(0);
    }

    FetchResult<AssetCollection> albumsTitled(const std::string& title) {
        return library()->fetchAssetCollections(
            AssetCollectionType::album, AssetCollectionSubtype::albumRegular,
            FetchOptions{Predicate::withFormat("title = %@", {title})});
    }

    foundation::testing::ScopedHome home;
    std::shared_ptr<ScriptedPermissionPrompt> prompt = std::make_shared<ScriptedPermissionPrompt>();
};

} // namespace photos::testing
