// Several libraries, in one process or several, using one folder at once.
#include "LibraryChild.h"
#include "PhotosTestSupport.h"
#include "platform/foundation/DataFiles.h"
#include "platform/graphics/ImageDecoder.h"

#include <chrono>
#include <fcntl.h>
#include <memory>
#include <sqlite3.h>
#include <sys/file.h>
#include <thread>
#include <vector>

namespace photos::testing {
namespace {

namespace fs = std::filesystem;

class SharedFolderTest : public PhotosTest {};

int exec(sqlite3* db, const std::string& sql) {
    return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
}

// Whether someone holds the lock of the folder, in any mode.
bool folderIsHeld(int lockFd) {
    if (::flock(lockFd, LOCK_EX | LOCK_NB) != 0)
        return true;
    ::flock(lockFd, LOCK_UN);
    return false;
}

// The test plays a second library, step by step, that starts a save while the
// first is opening alone: it joins the folder as soon as the folder lets it,
// notes its new original as in flight, writes it, and commits its asset only
// after the first library has finished opening. Opening must not have tidied
// the original away.
TEST_F(SharedFolderTest, OpeningAloneNeverTidiesAwayAnotherLibrarysSave) {
    const auto folder = home.folder() / "Shared";
    PhotoLibrary::open(folder).reset();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((folder / "Photos.sqlite").c_str(), &other), SQLITE_OK);
    const std::unique_ptr<sqlite3, decltype(&sqlite3_close)> closeOther(other, sqlite3_close);
    sqlite3_busy_timeout(other, 10000);
    const int lockFd = ::open((folder / ".lock").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(lockFd, 0);

    // Holding the database's write lock keeps the opening library in its opening.
    ASSERT_EQ(exec(other, "BEGIN IMMEDIATE"), SQLITE_OK);
    std::shared_ptr<PhotoLibrary> opening;
    std::thread opener([&] { opening = PhotoLibrary::open(folder); });
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!folderIsHeld(lockFd) && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));

    if (::flock(lockFd, LOCK_SH | LOCK_NB) != 0) {
        ASSERT_EQ(exec(other, "ROLLBACK"), SQLITE_OK);
        ASSERT_EQ(::flock(lockFd, LOCK_SH), 0);
        ASSERT_EQ(exec(other, "BEGIN IMMEDIATE"), SQLITE_OK);
    }
    const std::string uuid = "0F0F0F0F-0000-4000-8000-000000000001";
    const auto original = folder / "Originals" / (uuid + ".jpg");
    ASSERT_EQ(
        exec(other, "INSERT INTO originals_in_flight (file_name) VALUES ('" + uuid + ".jpg')"),
        SQLITE_OK);
    ASSERT_TRUE(foundation::writeAtomically(original,
                                            graphics::encodeJpeg(*makePicture(16, 12), 0.9).value())
                    .ok());
    ASSERT_EQ(exec(other, "COMMIT"), SQLITE_OK);
    opener.join();
    ASSERT_EQ(exec(other, "INSERT INTO assets (local_identifier, creation_date, pixel_width,"
                          " pixel_height, media_type, file_name) VALUES ('" +
                              uuid + "/L0/001', 0, 16, 12, 1, '" + uuid +
                              ".jpg'); DELETE FROM originals_in_flight"),
              SQLITE_OK);
    ::close(lockFd);

    EXPECT_TRUE(fs::exists(original)) << "the other library's new original was tidied away";
    const auto saved = opening->fetchAssetsWithLocalIdentifiers({uuid + "/L0/001"});
    ASSERT_EQ(saved.count(), 1u);
    EXPECT_TRUE(graphics::decodeImageFile(saved.firstObject()->originalFile()).ok());
}

// Processes let go at one moment on a library nobody has opened yet race to
// create its database; every one of them must be able to save.
TEST_F(SharedFolderTest, ProcessesOpeningANewLibraryTogetherAllSave) {
    constexpr int childCount = 8;
    const auto folder = home.folder() / "New";
    std::vector<std::unique_ptr<LibraryChild>> children;
    for (int c = 0; c < childCount; ++c) {
        children.push_back(std::make_unique<LibraryChild>("save-once", folder));
        ASSERT_TRUE(children.back()->started());
    }
    for (auto& child : children)
        child->letGo();
    std::vector<std::string> saved;
    for (auto& child : children) {
        const auto identifier = child->nextSaved();
        EXPECT_TRUE(identifier) << child->report();
        if (identifier)
            saved.push_back(*identifier);
        EXPECT_EQ(child->finish(), 0) << child->report();
    }
    const auto library = PhotoLibrary::open(folder);
    EXPECT_EQ(library->fetchAssetsWithLocalIdentifiers(saved).count(), saved.size());
    EXPECT_EQ(library->fetchAssets().count(), std::size_t{childCount});
}

} // namespace
} // namespace photos::testing
