// Bringing a person's own picture files into the library.
#include "PhotosTestSupport.h"
#include "platform/foundation/DataFiles.h"
#include "platform/graphics/ImageEncoder.h"

#include <ctime>

namespace photos::testing {
namespace {

// Splits a date into calendar fields in the local time zone, using the reentrant localtime_r, so
// the EXIF fields can be compared one by one.
std::tm localParts(Date date) {
    const auto seconds = std::chrono::system_clock::to_time_t(date);
    std::tm parts{};
    localtime_r(&seconds, &parts);
    return parts;
}

class ImportTest : public PhotosTest {};

// The test expects jpegTakenAt to make a 48x32 JPEG. Its EXIF time has no zone, and the asserts
// below expect it to be read as local time.
TEST_F(ImportTest, AJpegKeepsItsBytesAndTheMomentItWasTaken) {
    const auto file = home.folder() / "taken.jpg";
    const auto bytes = jpegTakenAt("2019:07:14 09:30:15");
    ASSERT_TRUE(foundation::writeAtomically(file, bytes).ok());

    // importFiles gives one result per file, in the order the files were given.
    const auto imported = library()->importFiles({file});
    ASSERT_EQ(imported.size(), 1u);
    ASSERT_TRUE(imported[0].ok()) << imported[0].error().message;
    const auto& asset = imported[0].value();
    EXPECT_EQ(asset.pixelWidth(), 48);
    EXPECT_EQ(asset.pixelHeight(), 32);
    // The original is stored byte for byte, not re-encoded.
    EXPECT_EQ(foundation::readFile(asset.originalFile()).value(), bytes);
    ASSERT_TRUE(asset.creationDate());
    const auto parts = localParts(*asset.creationDate());
    // tm_year counts from 1900 and tm_mon from 0.
    EXPECT_EQ(parts.tm_year + 1900, 2019);
    EXPECT_EQ(parts.tm_mon + 1, 7);
    EXPECT_EQ(parts.tm_mday, 14);
    EXPECT_EQ(parts.tm_hour, 9);
    EXPECT_EQ(parts.tm_min, 30);
    EXPECT_EQ(parts.tm_sec, 15);
}

// With no EXIF date, the creation date must equal the file's modification time exactly. That time
// is floored to whole seconds both when it is set and when it is compared.
TEST_F(ImportTest, AFileWithoutAnExifDateIsDatedByItsModificationTime) {
    const auto file = home.folder() / "drawing.png";
    ASSERT_TRUE(
        foundation::writeAtomically(file, graphics::encodePng(*makePicture(20, 10, 200)).value())
            .ok());
    const auto modified = std::chrono::system_clock::now() - std::chrono::hours(24 * 400);
    std::filesystem::last_write_time(file, std::chrono::file_clock::from_sys(
                                               std::chrono::floor<std::chrono::seconds>(modified)));

    const auto imported = library()->importFiles({file});
    ASSERT_TRUE(imported[0].ok());
    EXPECT_EQ(imported[0].value().creationDate(),
              std::chrono::floor<std::chrono::seconds>(modified));
    // The stored original keeps its PNG extension rather than being converted.
    EXPECT_EQ(imported[0].value().originalFile().extension(), ".png");
}

TEST_F(ImportTest, FilesThatAreNotPicturesAreRefusedOneByOne) {
    const auto good = home.folder() / "good.jpg";
    const auto bad = home.folder() / "notes.jpg";
    ASSERT_TRUE(foundation::writeAtomically(good, jpegTakenAt("2020:01:02 03:04:05")).ok());
    ASSERT_TRUE(
        foundation::writeAtomically(bad, foundation::Data::fromString("shopping list")).ok());

    // A text file, a real JPEG and a path that does not exist, in that order. Each result stands
    // alone, so one refused file does not stop the others.
    const auto imported = library()->importFiles({bad, good, home.folder() / "missing.png"});
    ASSERT_EQ(imported.size(), 3u);
    EXPECT_FALSE(imported[0].ok());
    EXPECT_TRUE(imported[1].ok());
    EXPECT_FALSE(imported[2].ok());
    // The failure for a missing file names that file.
    EXPECT_NE(imported[2].error().message.find("missing.png"), std::string::npos);
    EXPECT_EQ(library()->fetchAssets().count(), 1u);
    // Exactly one file in the originals folder: refused files leave nothing behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(library()->originalsFolder()),
                            std::filesystem::directory_iterator{}),
              1);
}

} // namespace
} // namespace photos::testing
