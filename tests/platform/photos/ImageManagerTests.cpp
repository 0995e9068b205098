// Pictures of assets at the sizes screens ask for, and where they arrive.
#include "PhotosTestSupport.h"
#include "platform/dispatch/Queue.h"
#include "platform/foundation/DataFiles.h"
#include "platform/graphics/DecodedBitmapCache.h"
#include "platform/photos/ImageManager.h"
#include "tests/support/pictures/MalformedPictures.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <mutex>
#include <thread>

namespace photos::testing {
namespace {

// What a result handler received, plus where it ran: whether on the main thread and on which
// thread.
struct Answer {
    graphics::ImagePtr image;
    ImageResultInfo info;
    bool onMainThread = false;
    std::thread::id thread;
};

class ImageManagerTest : public PhotosTest {
protected:
    // Saves the picture through the fixture, fetches the asset back by the identifier it returns,
    // and dereferences the first result without checking it.
    Asset savedAsset(graphics::ImagePtr picture) {
        return *library()
                    ->fetchAssetsWithLocalIdentifiers({save(std::move(picture))})
                    .firstObject();
    }

    // An asynchronous request, answered once the main run loop has delivered it.
    Answer request(const Asset& asset, graphics::Size target, ImageContentMode mode) {
        // Filled only by the handler. The handler captures it by reference, so it must outlive the
        // run loop wait below.
        std::optional<Answer> answer;
        ImageManager::defaultManager()->requestImage(
            asset, target, mode, ImageRequestOptions{}, [&](auto image, const auto& info) {
                answer = Answer{image, info, dispatch::isMainThread(), std::this_thread::get_id()};
            });
        // Checked right after requestImage returns: with default options, the handler must not
        // have run during the call.
        EXPECT_FALSE(answer) << "an asynchronous answer came inline";
        // Turns the main run loop until the handler has run or the limit of 30 is reached. On a
        // timeout, value_or gives an empty Answer, so the test's later asserts fail instead of
        // throwing from value().
        EXPECT_TRUE(dispatch::RunLoop::main().runUntil([&] { return answer.has_value(); }, 30));
        return answer.value_or(Answer{});
    }
};

// One size case: the source picture's size, alpha and EXIF orientation, the requested target and
// content mode, and the pixel size the answer must have.
struct SizeCase {
    const char* name;
    int width;
    int height;
    std::uint8_t alpha;
    graphics::Orientation orientation;
    graphics::Size target;
    ImageContentMode mode;
    graphics::Size expected;
};

class ImageSizeTest : public ImageManagerTest, public ::testing::WithParamInterface<SizeCase> {};

// Every case must give a full-quality picture with no error, its orientation already applied (up)
// and a scale of 1.
TEST_P(ImageSizeTest, PictureFitsOrCoversTheTarget) {
    const auto& param = GetParam();
    const auto asset =
        savedAsset(makePicture(param.width, param.height, param.alpha, param.orientation));
    const auto answer = request(asset, param.target, param.mode);
    ASSERT_TRUE(answer.image) << (answer.info.error ? answer.info.error->message : "");
    EXPECT_FALSE(answer.info.error);
    EXPECT_FALSE(answer.info.isDegraded);
    EXPECT_EQ(answer.image->pixelSize(), param.expected);
    EXPECT_EQ(answer.image->orientation(), graphics::Orientation::up);
    EXPECT_EQ(answer.image->scale(), 1);
}

using graphics::Orientation;
// Fit scales by the smaller ratio and fill by the larger, never above 1. fitWide: min(100/400,
// 100/300) = 0.25 gives 100x75. fillWide: 1/3 gives 133x100. fitFlat: min(0.5, 1/6) gives 66.7,
// rounded to 67, by 50. fillFlat: 0.5 gives 200x150. neverEnlarged: 3.33 is capped at 1. Alpha
// does not change size. With orientation right, 400x300 stands as 300x400, so fit gives 150/400 =
// 0.375, that is 112.5 rounded to 113, by 150, and fill gives 0.5, that is 150x200.
INSTANTIATE_TEST_SUITE_P(Targets, ImageSizeTest,
                         ::testing::Values(SizeCase{"fitWide",
                                                    400,
                                                    300,
                                                    255,
                                                    Orientation::up,
                                                    {100, 100},
                                                    ImageContentMode::aspectFit,
                                                    {100, 75}},
                                           SizeCase{"fillWide",
                                                    400,
                                                    300,
                                                    255,
                                                    Orientation::up,
                                                    {100, 100},
                                                    ImageContentMode::aspectFill,
                                                    {133, 100}},
                                           SizeCase{"fitFlat",
                                                    400,
                                                    300,
                                                    255,
                                                    Orientation::up,
                                                    {200, 50},
                                                    ImageContentMode::aspectFit,
                                                    {67, 50}},
                                           SizeCase{"fillFlat",
                                                    400,
                                                    300,
                                                    255,
                                                    Orientation::up,
                                                    {200, 50},
                                                    ImageContentMode::aspectFill,
                                                    {200, 150}},
                                           SizeCase{"neverEnlarged",
                                                    400,
                                                    300,
                                                    255,
                                                    Orientation::up,
                                                    {1000, 1000},
                                                    ImageContentMode::aspectFill,
                                                    {400, 300}},
                                           SizeCase{"maximumSize",
                                                    400,
                                                    300,
                                                    255,
                                                    Orientation::up,
                                                    imageManagerMaximumSize,
                                                    ImageContentMode::aspectFit,
                                                    {400, 300}},
                                           SizeCase{"translucentFill",
                                                    400,
                                                    300,
                                                    128,
                                                    Orientation::up,
                                                    {100, 100},
                                                    ImageContentMode::aspectFill,
                                                    {133, 100}},
                                           SizeCase{"turnedFit",
                                                    400,
                                                    300,
                                                    255,
                                                    Orientation::right,
                                                    {150, 150},
                                                    ImageContentMode::aspectFit,
                                                    {113, 150}},
                                           SizeCase{"turnedFill",
                                                    400,
                                                    300,
                                                    255,
                                                    Orientation::right,
                                                    {150, 150},
                                                    ImageContentMode::aspectFill,
                                                    {150, 200}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The shared decoded-bitmap cache is emptied before and after each test, so no pixels decoded
// elsewhere answer a request here and none are left for the next test.
class LazyAnswerTest : public ImageManagerTest {
protected:
    void SetUp() override { graphics::DecodedBitmapCache::shared().removeAll(); }
    void TearDown() override { graphics::DecodedBitmapCache::shared().removeAll(); }

    // Copies the raw pixel bytes, so they can still be compared after the bitmap itself is
    // released.
    static std::vector<std::uint8_t> bytesOf(const graphics::Bitmap& bitmap) {
        return {bitmap.pixels(), bitmap.pixels() + bitmap.byteCount()};
    }
};

// The turned 400x300 picture filled into 150x150 is 150x200 (as in turnedFill). Decoding twice,
// with the cache emptied in between, must give identical bytes.
TEST_F(LazyAnswerTest, AnAnswerKeepsNoPixelsAndDecodesTheSameOnesAgain) {
    const auto asset = savedAsset(makePicture(400, 300, 255, graphics::Orientation::right));
    const auto answer = request(asset, {150, 150}, ImageContentMode::aspectFill);
    ASSERT_TRUE(answer.image);
    EXPECT_TRUE(answer.image->isLazilyBacked());
    auto first = answer.image->bitmap();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->width(), 150);
    EXPECT_EQ(first->height(), 200);
    const auto before = bytesOf(*first);
    // The only held copy is released before the cache is emptied, so the second bitmap() call has
    // to decode from the original again.
    first.reset();
    graphics::DecodedBitmapCache::shared().removeAll();
    const auto again = answer.image->bitmap();
    ASSERT_TRUE(again);
    EXPECT_EQ(bytesOf(*again), before);
}

// The answer itself is 300x400 (fill ratio max(1, 0.75) = 1 on the upright 300x400). Asking to
// draw at 60x80 must decode at that size, not at the answer's size.
TEST_F(LazyAnswerTest, PixelsForASmallDrawAreDecodedSmallAndUpright) {
    const auto asset = savedAsset(makePicture(400, 300, 255, graphics::Orientation::right));
    const auto answer = request(asset, {300, 300}, ImageContentMode::aspectFill);
    ASSERT_TRUE(answer.image);
    const auto small = answer.image->bitmapForDisplay({60, 80});
    ASSERT_TRUE(small);
    // Exactly what covers the draw, so that a view draws the pixels as they are.
    EXPECT_EQ(small->width(), 60);
    EXPECT_EQ(small->height(), 80) << "stood upright";
}

// The answers are made while the originals are intact. One original is then overwritten with a
// different-sized picture and one is deleted, and neither answer may produce pixels afterwards.
TEST_F(LazyAnswerTest, AnOriginalRemovedOrReplacedLeavesNoPixelsRatherThanAnothersPicture) {
    const auto kept = savedAsset(makePicture(300, 150));
    const auto replaced = savedAsset(makePicture(200, 100));
    const auto removed = savedAsset(makePicture(200, 100));
    const auto replacedAnswer = request(replaced, {50, 50}, ImageContentMode::aspectFit);
    const auto removedAnswer = request(removed, {50, 50}, ImageContentMode::aspectFit);
    ASSERT_TRUE(replacedAnswer.image && removedAnswer.image);
    std::filesystem::copy_file(kept.originalFile(), replaced.originalFile(),
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove(removed.originalFile());
    EXPECT_FALSE(replacedAnswer.image->bitmap());
    EXPECT_FALSE(removedAnswer.image->bitmap());
    EXPECT_FALSE(removedAnswer.image->bitmapForDisplay({10, 5}));
}

// An asynchronous request also gets a real request identifier in its result info.
TEST_F(ImageManagerTest, AsynchronousAnswersArriveOnTheMainQueue) {
    const auto asset = savedAsset(makePicture(64, 64));
    const auto answer = request(asset, {32, 32}, ImageContentMode::aspectFill);
    EXPECT_TRUE(answer.image);
    EXPECT_TRUE(answer.onMainThread);
    EXPECT_NE(answer.info.requestID, invalidImageRequestID);
}

// Runs on a separate thread so "the calling thread" can be told apart from the main thread. The
// handler must run before requestImage returns.
TEST_F(ImageManagerTest, SynchronousAnswersArriveInlineOnTheCallingThread) {
    const auto asset = savedAsset(makePicture(64, 64));
    std::optional<Answer> answer;
    std::thread::id caller;
    std::thread([&] {
        // caller is written on the worker thread and read only after join, which orders the write
        // before the read.
        caller = std::this_thread::get_id();
        ImageRequestOptions options;
        options.isSynchronous = true;
        options.deliveryMode = ImageRequestOptionsDeliveryMode::highQualityFormat;
        options.version = ImageRequestOptionsVersion::original;
        ImageManager::defaultManager()->requestImage(
            asset, {32, 32}, ImageContentMode::aspectFit, options,
            [&](auto image, const auto& info) {
                answer = Answer{image, info, dispatch::isMainThread(), std::this_thread::get_id()};
            });
        // Checked inside the thread, right after requestImage returns, which is the point where a
        // synchronous handler must already have run.
        EXPECT_TRUE(answer) << "the synchronous answer did not come before the request returned";
    }).join();
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->image);
    EXPECT_EQ(answer->thread, caller);
    EXPECT_FALSE(answer->onMainThread);
}

// Originals that are no longer pictures: each gives no picture and an error.
struct BrokenOriginal {
    // Test name suffix for the case.
    const char* name;
    // Damages the asset's original file in place before the request is made.
    std::function<void(const std::filesystem::path&)> damage;
};

class BrokenOriginalTest : public ImageManagerTest,
                           public ::testing::WithParamInterface<BrokenOriginal> {};

// The error message must name the asset's local identifier, not just say that decoding failed.
TEST_P(BrokenOriginalTest, GivesNoPictureAndSaysWhy) {
    const auto asset = savedAsset(makePicture(200, 100));
    GetParam().damage(asset.originalFile());
    const auto answer = request(asset, {50, 50}, ImageContentMode::aspectFill);
    EXPECT_FALSE(answer.image);
    ASSERT_TRUE(answer.info.error);
    EXPECT_NE(answer.info.error->message.find(asset.localIdentifier()), std::string::npos);
}

// The four cases: file deleted; overwritten with text; cut to half its length; and cut to zero
// bytes.
INSTANTIATE_TEST_SUITE_P(Damage, BrokenOriginalTest,
                         ::testing::Values(BrokenOriginal{"missing",
                                                          [](const auto& file) {
                                                              std::filesystem::remove(file);
                                                          }},
                                           BrokenOriginal{"garbage",
                                                          [](const auto& file) {
                                                              // Opening in the default output mode truncates the
                                                              // file; the text then replaces the picture.
                                                              std::ofstream(file)
                                                                  << "not a picture at all";
                                                          }},
                                           BrokenOriginal{
                                               "truncated",
                                               [](const auto& file) {
                                                   // Half the file length keeps the start of the file
                                                   // but loses the rest of the data.
                                                   std::filesystem::resize_file(
                                                       file, std::filesystem::file_size(file) / 2);
                                               }},
                                           BrokenOriginal{"empty",
                                                          [](const auto& file) {
                                                              // Braces make this a temporary that opens the file
                                                              // with truncation and closes it at once. With
                                                              // parentheses it would declare a new variable named
                                                              // file.
                                                              std::ofstream{file};
                                                          }}),
                         [](const auto& info) { return std::string(info.param.name); });

// Answers are made from the original's header: a JPEG whose compressed data is
// damaged inside (runs of stuffed 0xFF, never a Huffman code) is answered, and
// the damage shows only when its pixels are asked for.
TEST_F(LazyAnswerTest, AnOriginalDamagedInsideIsAnsweredWithAPictureThatHasNoPixels) {
    // 200x100 filled into 50x50 scales by max(0.25, 0.5) = 0.5, which is the 100x50 checked below.
    const auto asset = savedAsset(makePicture(200, 100));
    auto original = foundation::readFile(asset.originalFile()).value();
    original.mutableBytes() =
        graphics::testing::withDamagedScan(std::move(original.mutableBytes()));
    // Written atomically over the original, so the asset keeps its path but now points at the
    // damaged bytes.
    ASSERT_TRUE(foundation::writeAtomically(asset.originalFile(), original));
    const auto answer = request(asset, {50, 50}, ImageContentMode::aspectFill);
    ASSERT_TRUE(answer.image) << (answer.info.error ? answer.info.error->message : "");
    EXPECT_FALSE(answer.info.error);
    EXPECT_EQ(answer.image->pixelSize(), (graphics::Size{100, 50}));
    // Both ways of getting pixels must fail on the damaged scan, even though the answer reported
    // no error.
    EXPECT_FALSE(answer.image->bitmapForDisplay({100, 50}));
    EXPECT_FALSE(answer.image->bitmap());
}

// Twelve pictures from 100 to 210 wide, all 80 high. Each is wider than the 40x40 target, so fit
// gives width 40 and height round(80 × 40 / width): 32 for 100 wide, 15 for 210 wide.
TEST_F(ImageManagerTest, ManyRequestsForDifferentAssetsAreEachAnsweredOnce) {
    std::vector<Asset> assets;
    for (int i = 0; i < 12; ++i)
        assets.push_back(savedAsset(makePicture(100 + i * 10, 80)));
    // Counts and sizes by the request identifier the handler sees. These are checked against the
    // identifiers requestImage returned, so a mismatch shows up as a count of 0.
    std::map<ImageRequestID, std::pair<int, graphics::Size>> answers;
    std::map<ImageRequestID, std::size_t> requested;
    for (std::size_t i = 0; i < assets.size(); ++i) {
        const auto id = ImageManager::defaultManager()->requestImage(
            assets[i], {40, 40}, ImageContentMode::aspectFit, std::nullopt,
            [&](auto image, const ImageResultInfo& info) {
                auto& [count, size] = answers[info.requestID];
                ++count;
                size = image ? image->pixelSize() : graphics::Size{};
            });
        requested[id] = i;
    }
    ASSERT_TRUE(
        dispatch::RunLoop::main().runUntil([&] { return answers.size() == assets.size(); }, 30));
    // Drains whatever else is queued, so a second answer for the same request would be counted
    // before the checks.
    dispatch::RunLoop::main().runUntilIdle();
    for (const auto& [id, index] : requested) {
        EXPECT_EQ(answers[id].first, 1);
        EXPECT_EQ(answers[id].second.width, 40);
        EXPECT_EQ(answers[id].second.height,
                  std::round(80 * 40.0 / static_cast<double>(assets[index].pixelWidth())));
    }
}

TEST_F(ImageManagerTest, RequestsMadeInTheBackgroundWaitBehindMoreUrgentWork) {
    const auto asset = savedAsset(makePicture(64, 64));
    // Every worker of the pool but one is held, so the one left chooses alone.
    const unsigned workers = std::max(2u, std::thread::hardware_concurrency());
    std::promise<void> release;
    const auto released = release.get_future().share();
    std::mutex mutex;
    std::condition_variable changed;
    unsigned held = 0;
    // Holds workers - 1 blocks on the user-interactive queue. Each counts itself in under the
    // mutex and then waits on its own copy of the shared future.
    for (unsigned i = 0; i + 1 < workers; ++i) {
        dispatch::globalQueue(dispatch::QoS::userInteractive).async([&, released] {
            {
                std::lock_guard lock(mutex);
                ++held;
                changed.notify_all();
            }
            released.wait();
        });
    }
    {
        std::unique_lock lock(mutex);
        // Waits until every held block is running, so exactly one worker is free when the
        // background work is queued.
        changed.wait(lock, [&] { return held + 1 == workers; });
    }
    std::optional<Answer> answer;
    dispatch::globalQueue(dispatch::QoS::background).async([&] {
        ImageManager::defaultManager()->requestImage(asset, {32, 32}, ImageContentMode::aspectFit,
                                                     std::nullopt,
                                                     [&](auto image, const auto& info) {
                                                         answer = Answer{image, info};
                                                     });
        // Asked for after the request, yet run before it: it takes the original away.
        dispatch::globalQueue(dispatch::QoS::userInitiated).async([file = asset.originalFile()] {
            std::filesystem::remove(file);
        });
    });
    const bool answered =
        dispatch::RunLoop::main().runUntil([&] { return answer.has_value(); }, 30);
    // Released before the assert, so a timed-out wait does not leave the pool's workers blocked
    // after the test ends.
    release.set_value();
    ASSERT_TRUE(answered);
    // A picture would mean the background request read the original before the removal ran.
    EXPECT_FALSE(answer->image) << "the background request ran before the urgent work";
    EXPECT_TRUE(answer->info.error);
}

TEST_F(ImageManagerTest, ACancelledRequestIsAnsweredCancelledWithoutAPicture) {
    const auto asset = savedAsset(makePicture(64, 64));
    auto manager = ImageManager::defaultManager();
    std::optional<Answer> answer;
    const auto id = manager->requestImage(asset, {32, 32}, ImageContentMode::aspectFit,
                                          std::nullopt, [&](auto image, const auto& info) {
                                              answer = Answer{image, info};
                                          });
    // The handler cannot have run yet: the main run loop has not turned.
    manager->cancelImageRequest(id);
    ASSERT_TRUE(dispatch::RunLoop::main().runUntil([&] { return answer.has_value(); }, 30));
    EXPECT_FALSE(answer->image);
    EXPECT_TRUE(answer->info.isCancelled);
    EXPECT_EQ(answer->info.requestID, id);
}

} // namespace
} // namespace photos::testing
