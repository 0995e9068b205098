// Changes to the library and what fetches answer afterwards.
#include "PhotosTestSupport.h"
#include "platform/dispatch/Queue.h"
#include "platform/foundation/Console.h"
#include "platform/graphics/ImageDecoder.h"
#include "platform/photos/DeletionConfirmation.h"
#include "tests/support/CaseNames.h"

#include <algorithm>
#include <fstream>
#include <thread>

namespace photos::testing {
namespace {

using namespace std::chrono_literals;

// Adds nothing to PhotosTest; each test inherits its per-test home folder, its scripted permission
// prompt and the change and save helpers.
class LibraryChangeTest : public PhotosTest {};

// Counts only the folder's direct entries, hidden ones such as a partial ".name.xxxx" file
// included; a folder that does not exist makes directory_iterator throw.
std::size_t filesIn(const std::filesystem::path& folder) {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++count;
    return count;
}

TEST_F(LibraryChangeTest, AlbumCreatedWithAnAddedPhotoIsFoundByTitle) {
    const auto before = std::chrono::system_clock::now();
    std::string photoIdentifier;
    const auto outcome = change([&] {
        auto album = AssetCollectionChangeRequest::creationRequestForAssetCollection("Velmora");
        auto photo = AssetChangeRequest::creationRequestForAsset(makePicture(64, 48));
        // The placeholder's identifier is read inside the block, before anything commits, and must
        // later equal the identifier of the fetched asset.
        photoIdentifier = photo->placeholderForCreatedAsset()->localIdentifier();
        // Album and photo are both new in this block, so the photo is added through its
        // placeholder rather than through a fetched asset.
        album->addAssets(std::vector{*photo->placeholderForCreatedAsset()});
    });
    const auto after = std::chrono::system_clock::now();
    ASSERT_TRUE(outcome.success);
    EXPECT_FALSE(outcome.error);

    // albumsTitled fetches regular albums through the predicate "title = %@".
    const auto albums = albumsTitled("Velmora");
    ASSERT_EQ(albums.count(), 1u);
    EXPECT_EQ(albums.firstObject()->localizedTitle(), "Velmora");
    EXPECT_EQ(albums.firstObject()->assetCollectionType(), AssetCollectionType::album);
    EXPECT_EQ(albums.firstObject()->assetCollectionSubtype(), AssetCollectionSubtype::albumRegular);

    const auto assets = library()->fetchAssets(*albums.firstObject());
    ASSERT_EQ(assets.count(), 1u);
    const auto& asset = assets.objectAtIndex(0);
    EXPECT_EQ(asset.localIdentifier(), photoIdentifier);
    EXPECT_EQ(asset.pixelWidth(), 64);
    EXPECT_EQ(asset.pixelHeight(), 48);
    EXPECT_EQ(asset.mediaType(), AssetMediaType::image);
    ASSERT_TRUE(asset.creationDate());
    // The stored date must fall between two clock readings taken around the change; `before` is
    // floored to microseconds so that a date kept at microsecond precision still compares as not
    // earlier than a reading with finer digits.
    EXPECT_GE(*asset.creationDate(), std::chrono::floor<std::chrono::microseconds>(before));
    EXPECT_LE(*asset.creationDate(), after);
    EXPECT_TRUE(std::filesystem::exists(asset.originalFile()));
}

TEST_F(LibraryChangeTest, AlbumsWithOneTitleComeInCreationOrder) {
    const auto first = createAlbum("Velmora");
    // A third album with another title shows that the title filter leaves it out, while the
    // unfiltered album fetch below counts all three.
    createAlbum("Holidays");
    const auto second = createAlbum("Velmora");

    const auto albums = albumsTitled("Velmora");
    ASSERT_EQ(albums.count(), 2u);
    EXPECT_EQ(albums.objectAtIndex(0), first);
    EXPECT_EQ(albums.objectAtIndex(1), second);
    EXPECT_EQ(albums.firstObject(), first);
    EXPECT_EQ(albums.lastObject(), second);

    std::vector<std::size_t> indexes;
    // Setting stop on the first call ends the enumeration, so only index 0 is recorded.
    albums.enumerateObjects([&](const AssetCollection&, std::size_t index, bool& stop) {
        indexes.push_back(index);
        stop = true;
    });
    EXPECT_EQ(indexes, std::vector<std::size_t>{0});
    EXPECT_EQ(library()
                  ->fetchAssetCollections(AssetCollectionType::album, AssetCollectionSubtype::any)
                  .count(),
              3u);
    EXPECT_TRUE(
        library()
            ->fetchAssetCollections(AssetCollectionType::smartAlbum, AssetCollectionSubtype::any)
            .isEmpty());
}

TEST_F(LibraryChangeTest, AssetsOfAnAlbumKeepTheOrderTheyWereAddedIn) {
    const auto album = createAlbum("Velmora");
    std::vector<std::string> saved;
    // Widths 8 to 11 make each of the four pictures different; each is saved into the album in its
    // own change.
    for (int i = 0; i < 4; ++i)
        saved.push_back(save(makePicture(8 + i, 8), album));
    // Adding an asset that is already there leaves it where it is.
    const auto firstAsset = library()->fetchAssetsWithLocalIdentifiers({saved[0]});
    // Re-adds the first saved asset to the album through the objects of a fetch result rather than
    // through a placeholder.
    ASSERT_TRUE(change([&] {
                    AssetCollectionChangeRequest::changeRequest(album)->addAssets(
                        firstAsset.objects());
                }).success);

    std::vector<std::string> fetched;
    for (const auto& asset : library()->fetchAssets(album))
        fetched.push_back(asset.localIdentifier());
    // Equality with the save order, saved[0] still first and listed once, shows that the re-add
    // neither moved nor duplicated it.
    EXPECT_EQ(fetched, saved);
}

TEST_F(LibraryChangeTest, DeletedAssetsLeaveTheLibraryTheAlbumAndTheDisk) {
    const auto album = createAlbum("Velmora");
    const auto kept = save(makePicture(16, 16), album);
    const auto doomed = save(makePicture(16, 16), album);
    // The asset value is fetched before the delete so that its originalFile path can still be
    // checked after the delete.
    const auto asset = *library()->fetchAssetsWithLocalIdentifiers({doomed}).firstObject();

    ASSERT_TRUE(change([&] { AssetChangeRequest::deleteAssets({asset}); }).success);

    const auto remaining = library()->fetchAssets(album);
    ASSERT_EQ(remaining.count(), 1u);
    EXPECT_EQ(remaining.objectAtIndex(0).localIdentifier(), kept);
    EXPECT_TRUE(library()->fetchAssetsWithLocalIdentifiers({doomed}).isEmpty());
    EXPECT_FALSE(std::filesystem::exists(asset.originalFile()));

    // Deleting it again fails and changes nothing.
    const auto again = change([&] { AssetChangeRequest::deleteAssets({asset}); });
    EXPECT_FALSE(again.success);
    ASSERT_TRUE(again.error);
    // The failure is recognised by the text "does not exist" anywhere in the message.
    EXPECT_NE(again.error->message.find("does not exist"), std::string::npos);
    // Only `kept` is left in the whole library.
    EXPECT_EQ(library()->fetchAssets().count(), 1u);
}

// Installs a deletion confirmation for one test.
struct ScopedDeletionConfirmation {
    // Installs the confirmation on construction and clears it with nullptr on destruction, so a
    // test that stops at a failed ASSERT still leaves none installed for the next test.
    explicit ScopedDeletionConfirmation(std::shared_ptr<DeletionConfirmation> confirmation) {
        setDeletionConfirmation(std::move(confirmation));
    }
    ~ScopedDeletionConfirmation() { setDeletionConfirmation(nullptr); }
};

TEST_F(LibraryChangeTest, ADeletionGoesAheadOnlyWhenThePersonConfirmsTheCountOfPhotos) {
    // Runs once where the confirmation allows the deletion and once where it cancels; each pass
    // gets its own album, so album counts do not mix, and SCOPED_TRACE names the pass in failures.
    for (const bool allows : {true, false}) {
        SCOPED_TRACE(allows ? "Delete" : "Cancel");
        const auto album = createAlbum(allows ? "Deleted" : "Kept");
        const auto first = save(makePicture(16, 16), album);
        const auto second = save(makePicture(16, 16), album);
        const auto assets = library()->fetchAssetsWithLocalIdentifiers({first, second});
        ASSERT_EQ(assets.count(), 2u);
        // Answers with `allows` and records how often it was asked and the count it was last
        // given.
        const auto confirmation = std::make_shared<ScriptedDeletionConfirmation>(allows);
        const ScopedDeletionConfirmation installed(confirmation);

        const auto outcome = change([&] {
            AssetChangeRequest::deleteAssets({assets.objectAtIndex(0), assets.objectAtIndex(1)});
        });

        // One question covers both photos of a single deleteAssets call, with a count of 2, rather
        // than one question per photo.
        EXPECT_EQ(confirmation->timesAsked(), 1);
        EXPECT_EQ(confirmation->lastCount(), 2);
        EXPECT_EQ(outcome.success, allows);
        EXPECT_EQ(library()->fetchAssets(album).count(), allows ? 0u : 2u);
        // The original files disappear only when the deletion was allowed.
        for (std::size_t i = 0; i < 2; ++i)
            EXPECT_EQ(std::filesystem::exists(assets.objectAtIndex(i).originalFile()), !allows);
        if (!allows) {
            ASSERT_TRUE(outcome.error);
            // A cancelled deletion is reported with ErrorKind::cancelled, not as some other
            // failure.
            EXPECT_EQ(outcome.error->kind, foundation::ErrorKind::cancelled);
        }
    }
}

TEST_F(LibraryChangeTest, ADeletionOfPhotosAlreadyGoneAsksNobody) {
    const auto doomed = save(makePicture(16, 16));
    const auto asset = *library()->fetchAssetsWithLocalIdentifiers({doomed}).firstObject();
    // The first delete runs with no confirmation installed; the second fails on the missing asset
    // before asking anyone, so timesAsked stays 0.
    ASSERT_TRUE(change([&] { AssetChangeRequest::deleteAssets({asset}); }).success);
    const auto confirmation = std::make_shared<ScriptedDeletionConfirmation>(true);
    const ScopedDeletionConfirmation installed(confirmation);
    EXPECT_FALSE(change([&] { AssetChangeRequest::deleteAssets({asset}); }).success);
    EXPECT_EQ(confirmation->timesAsked(), 0);
}

// A confirmation answered from the main queue, as one shown in a window is.
class MainQueueConfirmation : public DeletionConfirmation {
public:
    // Ignores the count and posts a yes to the main queue, so the answer runs only when the main
    // thread services its queue.
    void confirm(int, std::function<void(bool)> answer) override {
        dispatch::mainQueue().async([answer = std::move(answer)] { answer(true); });
    }
};

// Calls performChangesAndWait from the main thread while the confirmation answers there; the test
// passes only if the wait lets the main queue run the posted answer.
TEST_F(LibraryChangeTest, WaitingOnTheMainThreadLetsAConfirmationThereBeAnswered) {
    const auto doomed = save(makePicture(16, 16));
    const auto asset = *library()->fetchAssetsWithLocalIdentifiers({doomed}).firstObject();
    const ScopedDeletionConfirmation installed(std::make_shared<MainQueueConfirmation>());
    ASSERT_TRUE(dispatch::isMainThread());
    EXPECT_TRUE(
        library()->performChangesAndWait([&] { AssetChangeRequest::deleteAssets({asset}); }));
    EXPECT_TRUE(library()->fetchAssets().isEmpty());
}

// The album is deleted in one change; a second change creates a photo and adds it to that album,
// and the whole second change fails, keeping neither the asset nor any file in the originals
// folder.
TEST_F(LibraryChangeTest, ChangeToADeletedAlbumFailsWithoutKeepingItsNewPhoto) {
    const auto album = createAlbum("Velmora");
    ASSERT_TRUE(
        change([&] { AssetCollectionChangeRequest::deleteAssetCollections({album}); }).success);
    EXPECT_TRUE(albumsTitled("Velmora").isEmpty());

    const auto outcome = change([&] {
        auto photo = AssetChangeRequest::creationRequestForAsset(makePicture(32, 32));
        AssetCollectionChangeRequest::changeRequest(album)->addAssets(
            std::vector{*photo->placeholderForCreatedAsset()});
    });
    EXPECT_FALSE(outcome.success);
    ASSERT_TRUE(outcome.error);
    EXPECT_TRUE(library()->fetchAssets().isEmpty());
    EXPECT_EQ(filesIn(library()->originalsFolder()), 0u);
}

TEST_F(LibraryChangeTest, BlockAndCompletionRunOnTheLibrarysQueueOneChangeAtATime) {
    std::thread::id blockThread, completionThread;
    // Both flags start true, so a block or completion that never ran would fail the checks below.
    bool blockOnMain = true, completionOnMain = true;
    // Holds the completion's success flag; wait fails the test if nothing arrives within 30
    // seconds.
    Arrival<bool> done;
    library()->performChanges(
        [&] {
            blockThread = std::this_thread::get_id();
            blockOnMain = dispatch::isMainThread();
        },
        [&](bool success, const std::optional<foundation::Error>&) {
            completionThread = std::this_thread::get_id();
            completionOnMain = dispatch::isMainThread();
            done.set(success);
        });
    EXPECT_TRUE(done.wait());
    EXPECT_FALSE(blockOnMain);
    EXPECT_FALSE(completionOnMain);
    // Block and completion must run on one and the same thread, and that thread is not the main
    // one.
    EXPECT_EQ(blockThread, completionThread);
}

// Outside a change block each creation request answers nullptr and prints one console line, two
// lines in all, and nothing reaches the library.
TEST_F(LibraryChangeTest, RequestsOutsideAChangeBlockDoNothing) {
    foundation::ConsoleCapture console;
    EXPECT_EQ(AssetChangeRequest::creationRequestForAsset(makePicture(4, 4)), nullptr);
    EXPECT_EQ(AssetCollectionChangeRequest::creationRequestForAssetCollection("Velmora"), nullptr);
    EXPECT_EQ(console.lines().size(), 2u);
    EXPECT_TRUE(library()->fetchAssets().isEmpty());
}

TEST_F(LibraryChangeTest, EverythingSavedIsThereWhenTheLibraryIsOpenedAgain) {
    const auto album = createAlbum("Velmora");
    std::vector<std::string> saved{save(makePicture(20, 10), album),
                                   save(makePicture(10, 20, 128), album)};
    const auto before = library()->fetchAssets(album);
    const auto folder = library()->folder();

    // A second library opened on the same folder must read back what the first stored: the same
    // album, and the assets in the same order with the same dates, widths and decodable originals.
    auto reopened = PhotoLibrary::open(folder);
    const auto albums = reopened->fetchAssetCollections(
        AssetCollectionType::album, AssetCollectionSubtype::albumRegular,
        FetchOptions{Predicate::withFormat("title = %@", {"Velmora"})});
    ASSERT_EQ(albums.count(), 1u);
    EXPECT_EQ(albums.objectAtIndex(0), album);
    const auto after = reopened->fetchAssets(album);
    ASSERT_EQ(after.count(), 2u);
    for (std::size_t i = 0; i < after.count(); ++i) {
        EXPECT_EQ(after.objectAtIndex(i).localIdentifier(), saved[i]);
        EXPECT_EQ(after.objectAtIndex(i).creationDate(), before.objectAtIndex(i).creationDate());
        EXPECT_EQ(after.objectAtIndex(i).pixelWidth(), before.objectAtIndex(i).pixelWidth());
        EXPECT_TRUE(graphics::decodeImageFile(after.objectAtIndex(i).originalFile()).ok());
    }
}

// The storage rule: transparency is kept losslessly, everything else is JPEG.
struct StorageCase {
    // Used as the test's name by the instantiation's name generator.
    const char* name;
    graphics::ImagePtr picture;
    // The expected extension of the stored original.
    const char* extension;
    // The width and height of the decoded bitmap itself, which can differ from the picture's
    // pixelSize when storage turns it upright.
    graphics::Size storedPixels;
};

class StorageRuleTest : public PhotosTest, public ::testing::WithParamInterface<StorageCase> {};

// Copies an opaque picture's bytes into a bitmap made without naming an alpha info; the case
// expects JPEG, so the choice follows the pixels' alpha values and not how the bitmap is made.
graphics::ImagePtr opaqueInATranslucentBitmap() {
    auto bitmap = makePicture(30, 20)->bitmap()->copy();
    auto translucentFormat = graphics::Bitmap::make(30, 20);
    std::copy_n(bitmap->pixels(), bitmap->byteCount(), translucentFormat->pixels());
    return graphics::Image::make(std::move(translucentFormat));
}

TEST_P(StorageRuleTest, PictureIsStoredInTheFormatItNeeds) {
    const auto& param = GetParam();
    const auto identifier = save(param.picture);
    const auto asset = *library()->fetchAssetsWithLocalIdentifiers({identifier}).firstObject();
    EXPECT_EQ(asset.originalFile().extension(), param.extension);
    EXPECT_EQ(asset.pixelWidth(), param.picture->pixelSize().width);
    EXPECT_EQ(asset.pixelHeight(), param.picture->pixelSize().height);

    auto decoded = graphics::decodeImageFile(asset.originalFile());
    ASSERT_TRUE(decoded.ok());
    EXPECT_EQ(decoded.value()->pixelSize(), param.picture->pixelSize());
    // For the turned translucent case the bitmap is 20 wide, since the PNG holds it upright, while
    // pixelSize above still equals the picture's.
    EXPECT_EQ(decoded.value()->bitmap()->width(), param.storedPixels.width);
    if (std::string(param.extension) == ".png") {
        // Lossless: the translucent pixels come back as they were.
        const auto* stored = decoded.value()->bitmap()->row(5) + 4 * 7;
        EXPECT_EQ(stored[3], 128);
        if (param.picture->orientation() == graphics::Orientation::up) {
            // Colours are compared only for upright pictures, since in a picture stored turned the
            // same x, y holds a different original pixel; a difference of 1 is allowed per
            // channel.
            const auto* original = param.picture->bitmap()->row(5) + 4 * 7;
            for (int channel = 0; channel < 3; ++channel)
                EXPECT_NEAR(stored[channel], original[channel], 1);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, StorageRuleTest,
    ::testing::Values(StorageCase{"opaque", makePicture(30, 20), ".jpg", {30, 20}},
                      StorageCase{"opaquePixelsInATranslucentBitmap",
                                  opaqueInATranslucentBitmap(),
                                  ".jpg",
                                  {30, 20}},
                      StorageCase{"translucent", makePicture(30, 20, 128), ".png", {30, 20}},
                      // A turned opaque JPEG keeps its pixels and records the turn.
                      StorageCase{"turnedOpaque",
                                  makePicture(30, 20, 255, graphics::Orientation::right),
                                  ".jpg",
                                  {30, 20}},
                      // A PNG records no turn, so it is stored upright.
                      StorageCase{"turnedTranslucent",
                                  makePicture(30, 20, 128, graphics::Orientation::right),
                                  ".png",
                                  {20, 30}}),
    [](const auto& info) { return std::string(info.param.name); });

// Eight threads each save four pictures, 32 changes in all, each picture sized 24 + t by 16 + i;
// only the first block to run creates the album and every later one finds it.
TEST_F(LibraryChangeTest, ConcurrentSavesFromManyThreadsShareOneAlbum) {
    constexpr int threads = 8;
    constexpr int savesPerThread = 4;
    std::vector<std::thread> savers;
    std::mutex mutex;
    // Every saver thread appends here, so each push is made under the mutex.
    std::vector<ChangeOutcome> outcomes;
    for (int t = 0; t < threads; ++t) {
        savers.emplace_back([&, t] {
            for (int i = 0; i < savesPerThread; ++i) {
                // Find-or-create inside the block: changes run one at a time, so no
                // second block can create the album in between.
                const auto outcome = change([&] {
                    auto photo =
                        AssetChangeRequest::creationRequestForAsset(makePicture(24 + t, 16 + i));
                    const std::vector placeholder{*photo->placeholderForCreatedAsset()};
                    const auto albums = albumsTitled("Velmora");
                    if (auto album = albums.firstObject())
                        AssetCollectionChangeRequest::changeRequest(*album)->addAssets(placeholder);
                    else
                        AssetCollectionChangeRequest::creationRequestForAssetCollection("Velmora")
                            ->addAssets(placeholder);
                });
                std::lock_guard lock(mutex);
                outcomes.push_back(outcome);
            }
        });
    }
    for (auto& saver : savers)
        saver.join();

    EXPECT_TRUE(std::all_of(outcomes.begin(), outcomes.end(),
                            [](const ChangeOutcome& outcome) { return outcome.success; }));
    const auto albums = albumsTitled("Velmora");
    ASSERT_EQ(albums.count(), 1u);
    EXPECT_EQ(library()->fetchAssets(*albums.firstObject()).count(),
              std::size_t{threads * savesPerThread});
    // Exactly 32 originals on disk: one per saved photo and no leftovers.
    EXPECT_EQ(filesIn(library()->originalsFolder()), std::size_t{threads * savesPerThread});
}

TEST_F(LibraryChangeTest, ALibraryThatCannotBeOpenedFailsEveryChangeAndFindsNothing) {
    const auto blocked = home.folder() / "NotAFolder";
    // The temporary stream writes and closes within this statement, so the file is there before
    // the library is opened.
    std::ofstream(blocked) << "a file where the library should be";
    foundation::ConsoleCapture console;
    auto broken = PhotoLibrary::open(blocked);
    // A regular file where the folder should be leaves the library unavailable with a reason;
    // every change fails, every fetch is empty and something is printed.
    ASSERT_TRUE(broken->unavailableReason());
    const auto outcome = broken->performChangesAndWait(
        [] { AssetChangeRequest::creationRequestForAsset(makePicture(4, 4)); });
    EXPECT_FALSE(outcome.ok());
    EXPECT_TRUE(broken->fetchAssets().isEmpty());
    EXPECT_TRUE(
        broken->fetchAssetCollections(AssetCollectionType::album, AssetCollectionSubtype::any)
            .isEmpty());
    EXPECT_FALSE(console.lines().empty());
}

TEST_F(LibraryChangeTest, APictureWithoutPixelsIsRefused) {
    const auto outcome = change([] {
        // Image::withoutBitmap gives a 10 by 10 image with no pixels; the creation request must
        // fail the whole change.
        AssetChangeRequest::creationRequestForAsset(graphics::Image::withoutBitmap({10, 10}));
    });
    EXPECT_FALSE(outcome.success);
    EXPECT_TRUE(library()->fetchAssets().isEmpty());
}

struct PredicateCase {
    const char* format;
    // The expected album count: 1 when the format is understood, 0 when it is refused.
    std::size_t found;
};

class AlbumPredicateTest : public PhotosTest,
                           public ::testing::WithParamInterface<PredicateCase> {};

TEST_P(AlbumPredicateTest, OnlyTheKeyEqualsArgumentFormIsUnderstood) {
    // Two albums, so a predicate that matched everything would answer 2, not 1.
    createAlbum("Velmora");
    createAlbum("Other");
    foundation::ConsoleCapture console;
    const auto found = library()->fetchAssetCollections(
        AssetCollectionType::album, AssetCollectionSubtype::albumRegular,
        FetchOptions{Predicate::withFormat(GetParam().format, {"Velmora"})});
    EXPECT_EQ(found.count(), GetParam().found);
    // A format the library refuses is reported, never silently empty.
    EXPECT_EQ(console.lines().empty(), GetParam().found == 1);
}

// "=", "==", surrounding spaces and the key localizedTitle are accepted; CONTAINS, an AND of two
// tests, another key and a quoted literal are refused. namedByText names each case after its
// format.
INSTANTIATE_TEST_SUITE_P(Formats, AlbumPredicateTest,
                         ::testing::Values(PredicateCase{"title = %@", 1},
                                           PredicateCase{"title == %@", 1},
                                           PredicateCase{"  localizedTitle=%@ ", 1},
                                           PredicateCase{"title CONTAINS %@", 0},
                                           PredicateCase{"title = %@ AND title = %@", 0},
                                           PredicateCase{"mediaType = %@", 0},
                                           PredicateCase{"title = 'Velmora'", 0}),
                         testsupport::namedByText([](const PredicateCase& c) { return c.format; }));

} // namespace
} // namespace photos::testing
