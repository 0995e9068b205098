// The bounded store of decoded pixels, and pictures that decode on demand through it.
#include "platform/graphics/DecodedBitmapCache.h"
#include "platform/graphics/Image.h"

#include <atomic>
#include <future>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace graphics {
namespace {

// A 16 x 16 bitmap (1 KiB) filled with `shade`.
std::shared_ptr<const Bitmap> kibibyte(std::uint8_t shade = 0) {
    // Bitmap::make gives a writable bitmap; filling every byte with the shade lets a test tell two
    // bitmaps under one key apart by reading their first pixel.
    auto bitmap = Bitmap::make(16, 16);
    std::fill(bitmap->pixels(), bitmap->pixels() + bitmap->byteCount(), shade);
    return bitmap;
}

// The bound holds exactly three 1 KiB bitmaps, so the fourth insert must evict one. Finding owner
// 1 moves it to the recent end, leaving the order oldest-first as 2, 3, 1. Owner 2 is dropped and
// byteCount stays at 3 × 1024 = 3072.
TEST(DecodedBitmapCache, LetsTheLeastRecentlyUsedGoFirstToStayWithinItsBytes) {
    DecodedBitmapCache cache(3 * 1024);
    for (int owner = 1; owner <= 3; ++owner)
        cache.insert({static_cast<std::uint64_t>(owner), 16, 16}, kibibyte());
    ASSERT_TRUE(cache.find({1, 16, 16})); // 2 is now the least recently used
    cache.insert({4, 16, 16}, kibibyte());
    EXPECT_TRUE(cache.find({1, 16, 16}));
    EXPECT_FALSE(cache.find({2, 16, 16}));
    EXPECT_TRUE(cache.find({3, 16, 16}));
    EXPECT_TRUE(cache.find({4, 16, 16}));
    EXPECT_EQ(cache.byteCount(), 3u * 1024);
}

// The 32 x 32 bitmap holds four times the bytes of a 16 x 16 one, so it needs 4 KiB against a 1
// KiB bound. It is refused without pushing out owner 1, which is why the earlier entry is still
// found.
TEST(DecodedBitmapCache, KeepsNothingLargerThanItsWholeBound) {
    DecodedBitmapCache cache(1024);
    cache.insert({1, 16, 16}, kibibyte());
    cache.insert({2, 32, 32}, Bitmap::make(32, 32));
    EXPECT_FALSE(cache.find({2, 32, 32}));
    EXPECT_TRUE(cache.find({1, 16, 16}));
}

// Inserting under a key that is already present swaps the bitmap in place. byteCount reads 1024,
// not 2048, and find returns the second bitmap, whose pixels were filled with 2.
TEST(DecodedBitmapCache, ReplacingAKeyCountsItsBytesOnce) {
    DecodedBitmapCache cache(4 * 1024);
    cache.insert({1, 16, 16}, kibibyte(1));
    cache.insert({1, 16, 16}, kibibyte(2));
    EXPECT_EQ(cache.byteCount(), 1024u);
    EXPECT_EQ(cache.find({1, 16, 16})->pixels()[0], 2);
}

// The first key field groups entries by owner. forget(1) drops both the 16 x 16 and 8 x 8 entries
// of owner 1, so 1024 + 256 + 1024 = 2304 bytes fall to owner 2's 1024.
TEST(DecodedBitmapCache, ForgetsOneOwnerEntirely) {
    DecodedBitmapCache cache(8 * 1024);
    cache.insert({1, 16, 16}, kibibyte());
    cache.insert({1, 8, 8}, Bitmap::make(8, 8));
    cache.insert({2, 16, 16}, kibibyte());
    cache.forget(1);
    EXPECT_EQ(cache.count(), 1u);
    EXPECT_EQ(cache.byteCount(), 1024u);
    EXPECT_TRUE(cache.find({2, 16, 16}));
}

// Lowering the limit from 4 KiB to 2 KiB evicts straight away, oldest first, with no insert
// needed. Of owners inserted 1 to 4, the two oldest leave and the newest stays.
TEST(DecodedBitmapCache, ALowerBoundTrimsAtOnce) {
    DecodedBitmapCache cache(4 * 1024);
    for (int owner = 1; owner <= 4; ++owner)
        cache.insert({static_cast<std::uint64_t>(owner), 16, 16}, kibibyte());
    cache.setByteLimit(2 * 1024);
    EXPECT_EQ(cache.byteCount(), 2u * 1024);
    EXPECT_TRUE(cache.find({4, 16, 16}));
    EXPECT_FALSE(cache.find({2, 16, 16}));
}

// Eviction only drops the cache's own shared reference. When owner 2 pushes owner 1 out of the 1
// KiB bound, the pointer the caller holds still reads the shade 7.
TEST(DecodedBitmapCache, ABitmapLetGoStaysAliveForWhoeverHoldsIt) {
    DecodedBitmapCache cache(1024);
    cache.insert({1, 16, 16}, kibibyte(7));
    const auto held = cache.find({1, 16, 16});
    cache.insert({2, 16, 16}, kibibyte());
    EXPECT_FALSE(cache.find({1, 16, 16}));
    EXPECT_EQ(held->pixels()[0], 7);
}

// A picture of 64 x 48 whose source counts its decodes and the sizes asked for.
struct CountedSource {
    // Counts decodes asked for with no minimum size, that is, full-size ones. It is atomic because
    // eight threads decode at once in ThreadsAskingAtOnceShareOneDecode.
    std::atomic<int> full{0};
    // Counts decodes asked for with a minimum size; each of these answers a 16 x 12 bitmap.
    std::atomic<int> small{0};
    // When set, every decode answers a null bitmap, as a failing source would.
    bool fails = false;
    // This only changes what a full decode produces; the image is still made claiming 64 x 48, so
    // altering it makes the pixels disagree with the claimed size.
    Size fullSize{64, 48};

    ImagePtr image() {
        // The decoder captures this, so the source must outlive every image it makes. The fixture
        // member does, since each image lives within one test body.
        return Image::lazilyBacked({64, 48}, [this](std::optional<Size> minimum) {
            if (fails)
                return std::shared_ptr<const Bitmap>();
            if (!minimum) {
                ++full;
                return std::shared_ptr<const Bitmap>(Bitmap::make(
                    static_cast<int>(fullSize.width), static_cast<int>(fullSize.height)));
            }
            ++small;
            return std::shared_ptr<const Bitmap>(Bitmap::make(16, 12));
        });
    }
};

class LazyImageTest : public ::testing::Test {
protected:
    // Empties the process-wide cache so that entries left by an earlier test cannot answer this
    // test's lookups or skew its counts.
    void SetUp() override { DecodedBitmapCache::shared().removeAll(); }
    void TearDown() override {
        // Restores the default bound, because ACacheTooSmallForThePixelsStillAnswersThem lowers it
        // on the shared cache.
        DecodedBitmapCache::shared().setByteLimit(DecodedBitmapCache::defaultByteLimit);
    }
    CountedSource source;
};

// The size comes from the 64 x 48 given to lazilyBacked. hasPixels is true while the full counter
// is still 0, so neither query runs the decoder.
TEST_F(LazyImageTest, KnowsItsSizeWithoutDecoding) {
    const auto image = source.image();
    EXPECT_EQ(image->pixelSize(), (Size{64, 48}));
    EXPECT_TRUE(image->isLazilyBacked());
    EXPECT_TRUE(image->hasPixels());
    EXPECT_EQ(source.full, 0);
}

// A second bitmap() call is answered from the cache. After removeAll, the image still answers the
// same pointer while the test holds it, so the image reaches its pixels without owning them. Only
// once the last holder lets go and the weak pointer expires does a third call decode again,
// bringing full to 2.
TEST_F(LazyImageTest, DecodesOnceWhileThePixelsAreKeptAndAgainAfterTheyWentAndWereDropped) {
    const auto image = source.image();
    auto first = image->bitmap();
    ASSERT_TRUE(first);
    EXPECT_EQ(image->bitmap(), first);
    EXPECT_EQ(source.full, 1);
    DecodedBitmapCache::shared().removeAll();
    EXPECT_EQ(image->bitmap(), first) << "a holder's pixels are shared, not decoded again";
    EXPECT_EQ(source.full, 1);
    // Emptied again so that no cache entry keeps a reference; otherwise the weak pointer could not
    // expire after the reset.
    DecodedBitmapCache::shared().removeAll();
    const std::weak_ptr<const Bitmap> gone = first;
    first.reset();
    EXPECT_TRUE(gone.expired());
    ASSERT_TRUE(image->bitmap());
    EXPECT_EQ(source.full, 2);
}

// A 32 x 32 decode for an image claiming 64 x 48 gives a null bitmap rather than pixels of another
// size. With fails set, both the full path and the display path answer null.
TEST_F(LazyImageTest, PixelsOfTheWrongSizeOrAFailedSourceGiveNoBitmap) {
    source.fullSize = {32, 32};
    EXPECT_FALSE(source.image()->bitmap());
    source.fails = true;
    const auto image = source.image();
    EXPECT_FALSE(image->bitmap());
    EXPECT_FALSE(image->bitmapForDisplay({16, 12}));
}

// A display size below full uses the small decode: small counts 1 and full stays 0, and the result
// is kept for a repeat request. Once the full pixels exist, they answer 20 x 15 and 64 x 48 alike.
TEST_F(LazyImageTest, DisplayPixelsAreDecodedSmallUnlessTheFullOnesAreAtHand) {
    const auto image = source.image();
    const auto small = image->bitmapForDisplay({16, 12});
    ASSERT_TRUE(small);
    EXPECT_EQ(small->width(), 16);
    EXPECT_EQ(source.full, 0);
    EXPECT_EQ(image->bitmapForDisplay({16, 12}), small) << "kept for the next draw";
    EXPECT_EQ(source.small, 1);
    const auto full = image->bitmap();
    EXPECT_EQ(image->bitmapForDisplay({20, 15}), full);
    EXPECT_EQ(image->bitmapForDisplay({64, 48}), full) << "full size asks for the full pixels";
}

// bitmapForDisplayIfAtHand only looks and never decodes: with nothing decoded, both sizes answer
// null and both counters stay at 0. A reduced bitmap matches only the size it was decoded for.
TEST_F(LazyImageTest, PixelsAtHandAreAnsweredWithoutEverDecoding) {
    const auto image = source.image();
    EXPECT_FALSE(image->bitmapForDisplayIfAtHand({16, 12}));
    EXPECT_FALSE(image->bitmapForDisplayIfAtHand({64, 48}));
    EXPECT_EQ(source.small + source.full, 0);
    const auto small = image->bitmapForDisplay({16, 12});
    EXPECT_EQ(image->bitmapForDisplayIfAtHand({16, 12}), small);
    EXPECT_FALSE(image->bitmapForDisplayIfAtHand({20, 15})) << "another size is not at hand";
    const auto full = image->bitmap();
    EXPECT_EQ(image->bitmapForDisplayIfAtHand({20, 15}), full) << "the full pixels do for any";
    EXPECT_EQ(image->bitmapForDisplayIfAtHand({64, 48}), full);
    EXPECT_EQ(source.small, 1);
    EXPECT_EQ(source.full, 1);
    // An image made straight from a bitmap has no decoder, and it answers its own bitmap even for
    // a 2 x 2 request.
    const auto plain = Image::make(Bitmap::make(4, 4));
    EXPECT_EQ(plain->bitmapForDisplayIfAtHand({2, 2}), plain->bitmap());
}

// The decode blocks until finish is set, and the decoding promise tells the main thread that it
// has started. So the at-hand query runs during the decode and must answer null at once. If it
// waited, the test would hang, because finish is set only after the query returns.
TEST_F(LazyImageTest, PixelsAtHandNeverWaitForADecodeUnderWay) {
    std::promise<void> decoding;
    std::promise<void> finish;
    auto release = finish.get_future();
    const auto image = Image::lazilyBacked({64, 48}, [&](std::optional<Size>) {
        decoding.set_value();
        release.wait();
        return std::shared_ptr<const Bitmap>(Bitmap::make(16, 12));
    });
    // The result is thrown away: this thread exists only to start the decode and leave it blocked.
    std::thread decoder([&] { (void)image->bitmapForDisplay({16, 12}); });
    decoding.get_future().wait();
    EXPECT_FALSE(image->bitmapForDisplayIfAtHand({16, 12}));
    finish.set_value();
    decoder.join();
    EXPECT_TRUE(image->bitmapForDisplayIfAtHand({16, 12}));
}

// The shared cache holds one entry after the decode and none once the only reference to the image
// is dropped. Destroying an image removes its entries rather than leaving them to age out.
TEST_F(LazyImageTest, AnImageThatGoesTakesItsPixelsOutOfTheCache) {
    auto image = source.image();
    ASSERT_TRUE(image->bitmap());
    EXPECT_EQ(DecodedBitmapCache::shared().count(), 1u);
    image.reset();
    EXPECT_EQ(DecodedBitmapCache::shared().count(), 0u);
}

// Eight concurrent callers must leave full at 1 and all receive one pointer, so callers wait on a
// single decode instead of each running their own.
TEST_F(LazyImageTest, ThreadsAskingAtOnceShareOneDecode) {
    const auto image = source.image();
    std::vector<std::shared_ptr<const Bitmap>> answers(8);
    std::vector<std::thread> threads;
    for (auto& answer : answers)
        threads.emplace_back([&image, &answer] { answer = image->bitmap(); });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(source.full, 1);
    for (const auto& answer : answers)
        EXPECT_EQ(answer, answers.front());
}

// At 4 bytes a pixel, 64 x 48 needs 12288 bytes against the 1024 bound, so the cache refuses them
// and byteCount stays 0. Even so, bitmap() still hands the pixels to the caller.
TEST_F(LazyImageTest, ACacheTooSmallForThePixelsStillAnswersThem) {
    DecodedBitmapCache::shared().setByteLimit(1024);
    const auto image = source.image();
    const auto pixels = image->bitmap();
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->width(), 64);
    EXPECT_EQ(DecodedBitmapCache::shared().byteCount(), 0u);
}

} // namespace
} // namespace graphics
