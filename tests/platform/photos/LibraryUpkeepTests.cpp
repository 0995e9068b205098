// The tidy-up removes only proven leftovers, and only those older than itself.
#include "PhotosTestSupport.h"
#include "platform/photos/LibraryDatabase.h"
#include "platform/photos/LibraryUpkeep.h"

#include <fstream>

namespace photos::testing {
namespace {

namespace fs = std::filesystem;

// SetUp notes two file names as in flight in a database at the home folder's Photos.sqlite, then
// writes only one of them plus a dot-prefixed partial file, giving each test a written leftover, a
// note with no file and a half-written file.
class LibraryUpkeepTest : public PhotosTest {
protected:
    void SetUp() override {
        PhotosTest::SetUp();
        fs::create_directories(originals);
        database = detail::LibraryDatabase::open(home.folder() / "Photos.sqlite").value();
        ASSERT_TRUE(database->markInFlight({"written.jpg", "never-written.jpg"}));
        std::ofstream(originals / "written.jpg") << "an original whose change never committed";
        std::ofstream(originals / ".written.jpg.a1b2c3") << "half an original";
    }

    const fs::path originals = home.folder() / "Originals";
    std::unique_ptr<detail::LibraryDatabase> database;
};

TEST_F(LibraryUpkeepTest, LeftoversOlderThanTheTidyUpAreRemovedAndTheirNotesForgotten) {
    const auto later = fs::file_time_type::clock::now() + std::chrono::hours(1);
    // A cutoff an hour ahead makes both files older than the tidy-up, so both are removed and both
    // notes dropped.
    ASSERT_TRUE(detail::tidyOriginals(*database, originals, later));
    EXPECT_TRUE(fs::is_empty(originals));
    EXPECT_TRUE(database->inFlightFileNames().value().empty());
}

TEST_F(LibraryUpkeepTest, FilesWrittenSinceTheTidyUpStartedAreKept) {
    // With a cutoff an hour back both files count as newer and stay, so only the note for the file
    // never written is dropped.
    const auto earlier = fs::file_time_type::clock::now() - std::chrono::hours(1);
    ASSERT_TRUE(detail::tidyOriginals(*database, originals, earlier));
    EXPECT_TRUE(fs::exists(originals / "written.jpg"));
    EXPECT_TRUE(fs::exists(originals / ".written.jpg.a1b2c3"));
    // Only the note whose file was never written has served.
    EXPECT_EQ(database->inFlightFileNames().value(), std::vector<std::string>{"written.jpg"});
}

} // namespace
} // namespace photos::testing
