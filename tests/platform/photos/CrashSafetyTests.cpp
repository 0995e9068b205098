// A save that fails or dies half-way loses nothing saved before it and leaves
// no asset without its picture.
#include "LibraryChild.h"
#include "PhotosTestSupport.h"
#include "platform/foundation/Console.h"
#include "platform/graphics/ImageDecoder.h"
#include "platform/photos/LibraryDatabase.h"
#include "tests/support/CaseNames.h"

#include <csignal>
#include <fstream>
#include <set>
#include <sqlite3.h>
#include <sys/resource.h>

namespace photos::testing {
namespace {

std::set<std::string> fileNamesIn(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Every asset has a whole original, and the folder holds nothing else.
void expectConsistent(PhotoLibrary& library) {
    std::set<std::string> referenced;
    for (const auto& asset : library.fetchAssets()) {
        referenced.insert(asset.originalFile().filename().string());
        EXPECT_TRUE(graphics::decodeImageFile(asset.originalFile()).ok())
            << asset.originalFile() << " is not a whole picture";
    }
    EXPECT_EQ(fileNamesIn(library.originalsFolder()), referenced);
}

class CrashSafetyTest : public PhotosTest {
protected:
    void SetUp() override {
        PhotosTest::SetUp();
        album = createAlbum("Velmora");
        saved = {save(makePicture(40, 30), *album), save(makePicture(30, 40, 100), *album)};
    }

    // The change that the simulated failure interrupts: a new album, and a new
    // photo added to it and to the existing album.
    ChangeOutcome interruptedSave() {
        return change([&] {
            auto photo = AssetChangeRequest::creationRequestForAsset(makePicture(512, 512));
            const std::vector placeholder{*photo->placeholderForCreatedAsset()};
            AssetCollectionChangeRequest::creationRequestForAssetCollection("Second")->addAssets(
                placeholder);
            AssetCollectionChangeRequest::changeRequest(*album)->addAssets(placeholder);
        });
    }

    void expectOnlyWhatWasSavedBefore() {
        std::vector<std::string> inAlbum;
        for (const auto& asset : library()->fetchAssets(*album))
            inAlbum.push_back(asset.localIdentifier());
        EXPECT_EQ(inAlbum, saved);
        EXPECT_EQ(library()->fetchAssets().count(), saved.size());
        EXPECT_TRUE(albumsTitled("Second").isEmpty());
        expectConsistent(*library());
    }

    std::optional<AssetCollection> album;
    std::vector<std::string> saved;
};

// A failure of the database after the original has been written: each trigger
// refuses one of the rows the change needs.
class FailingRowTest : public CrashSafetyTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(FailingRowTest, ChangeFailsWholeAndRemovesItsOriginal) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(library()->databaseFile().c_str(), &db), SQLITE_OK);
    const auto trigger = std::string("CREATE TRIGGER refuse BEFORE INSERT ON ") + GetParam() +
                         " BEGIN SELECT RAISE(ABORT, 'simulated failure'); END";
    ASSERT_EQ(sqlite3_exec(db, trigger.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);

    const auto outcome = interruptedSave();
    EXPECT_FALSE(outcome.success);
    ASSERT_TRUE(outcome.error);
    EXPECT_NE(outcome.error->message.find("simulated failure"), std::string::npos);
    expectOnlyWhatWasSavedBefore();

    // The library goes on working once the cause is gone.
    ASSERT_EQ(sqlite3_exec(db, "DROP TRIGGER refuse", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    EXPECT_TRUE(interruptedSave().success);
    expectConsistent(*library());
}

INSTANTIATE_TEST_SUITE_P(Rows, FailingRowTest,
                         ::testing::Values("collections", "assets", "memberships"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(CrashSafetyTest, AFullDiskFailsTheSaveAndKeepsEverythingElse) {
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = previous;
    tiny.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
    const auto outcome = interruptedSave();
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(outcome.success);
    ASSERT_TRUE(outcome.error);
    expectOnlyWhatWasSavedBefore();
}

// A large change writes its originals as it goes; one that fails late removes
// every original it had written, and notes none as being written any more.
TEST_F(CrashSafetyTest, ABatchFailingAfterManyOriginalsWereWrittenLeavesNoneOfThem) {
    const auto notAPicture = home.folder() / "not-a-picture.jpg";
    std::ofstream(notAPicture) << "these bytes are no picture";
    const auto outcome = change([&] {
        for (int i = 0; i < 100; ++i)
            AssetChangeRequest::creationRequestForAsset(makePicture(24, 16));
        AssetChangeRequest::creationRequestForAssetFromImage(notAPicture);
    });
    EXPECT_FALSE(outcome.success);
    expectOnlyWhatWasSavedBefore();
    auto database = detail::LibraryDatabase::open(library()->databaseFile());
    ASSERT_TRUE(database);
    EXPECT_TRUE(database.value()->inFlightFileNames().value().empty());
}

// Notes `fileName` in the library's database as an original being written, as a
// change does before it writes one.
void noteInFlight(const std::filesystem::path& databaseFile, const std::string& fileName) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(databaseFile.c_str(), &db), SQLITE_OK);
    sqlite3_busy_timeout(db, 10000);
    const auto sql = "INSERT INTO originals_in_flight (file_name) VALUES ('" + fileName + "')";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

TEST_F(CrashSafetyTest, LeftoversOfACrashAreTidiedOnlyWhenNobodyElseUsesTheFolder) {
    const auto folder = home.folder() / "Tidied";
    std::string kept;
    {
        auto library = PhotoLibrary::open(folder);
        ASSERT_TRUE(library->performChangesAndWait([&] {
            kept = AssetChangeRequest::creationRequestForAsset(makePicture(8, 8))
                       ->placeholderForCreatedAsset()
                       ->localIdentifier();
        }));
    }
    const auto originals = folder / "Originals";
    {
        auto user = PhotoLibrary::open(folder);
        // What a crash leaves, or what a library still saving has written so far: a
        // temporary file cut short, and a whole original whose row is not committed.
        std::ofstream(originals / ".ABCD.jpg.x1y2z3") << "half a picture";
        noteInFlight(user->databaseFile(), "ABCD.jpg");
        std::ofstream(originals / "ABCD.jpg") << "a picture no row points to";
        // Not a leftover: nothing says where it came from.
        std::ofstream(originals / "notes.txt") << "put here by hand";
        // A second library while the first is open must not touch them.
        auto second = PhotoLibrary::open(folder);
        EXPECT_TRUE(std::filesystem::exists(originals / "ABCD.jpg"));
        EXPECT_TRUE(std::filesystem::exists(originals / ".ABCD.jpg.x1y2z3"));
    }
    foundation::ConsoleCapture console;
    auto alone = PhotoLibrary::open(folder);
    EXPECT_FALSE(std::filesystem::exists(originals / "ABCD.jpg"));
    EXPECT_FALSE(std::filesystem::exists(originals / ".ABCD.jpg.x1y2z3"));
    EXPECT_TRUE(std::filesystem::exists(originals / "notes.txt"));
    ASSERT_EQ(console.lines().size(), 1u);
    EXPECT_NE(console.lines()[0].find("notes.txt"), std::string::npos) << console.lines()[0];
    ASSERT_EQ(alone->fetchAssets().count(), 1u);
    EXPECT_EQ(alone->fetchAssets().objectAtIndex(0).localIdentifier(), kept);
    std::filesystem::remove(originals / "notes.txt");
    expectConsistent(*alone);
}

TEST_F(CrashSafetyTest, KilledWhileSavingLosesNothing) {
    const auto folder = home.folder() / "Killed";
    std::set<std::string> reported;
    for (int round = 0; round < 4; ++round) {
        LibraryChild child("save-until-killed", folder);
        ASSERT_TRUE(child.started());
        // Kill it while it is on its next save, wherever in the save that is.
        int savedThisRound = 0;
        while (savedThisRound < round + 1) {
            const auto saved = child.nextSaved();
            if (!saved)
                break;
            reported.insert(*saved);
            ++savedThisRound;
        }
        child.kill();
        child.finish();
        ASSERT_EQ(savedThisRound, round + 1)
            << "the child stopped saving on its own: " << child.report();

        auto reopened = PhotoLibrary::open(folder);
        std::set<std::string> present;
        for (const auto& asset : reopened->fetchAssets())
            present.insert(asset.localIdentifier());
        for (const auto& identifier : reported)
            EXPECT_TRUE(present.contains(identifier)) << identifier << " was lost";
        expectConsistent(*reopened);
        const auto albums = reopened->fetchAssetCollections(
            AssetCollectionType::album, AssetCollectionSubtype::albumRegular,
            FetchOptions{Predicate::withFormat("title = %@", {"Velmora"})});
        ASSERT_EQ(albums.count(), 1u);
        EXPECT_EQ(reopened->fetchAssets(*albums.firstObject()).count(), present.size());
    }
}

} // namespace
} // namespace photos::testing
