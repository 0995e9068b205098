// A library database that cannot be read costs no photo: it is set aside whole
// and the originals come back on their own.
#include "PhotosTestSupport.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/DataFiles.h"
#include "platform/graphics/ImageDecoder.h"

#include <map>

namespace photos::testing {
namespace {

namespace fs = std::filesystem;

// What one asset must still have once the library is recovered: its original's bytes, its creation
// date and its pixel size, each compared after reopening.
struct Kept {
    foundation::Data bytes;
    std::optional<Date> creationDate;
    int pixelWidth = 0;
    int pixelHeight = 0;
};

// Builds the three-asset library that the damage test breaks and then checks against.
class DamagedDatabaseTest : public PhotosTest {
protected:
    // Fills the library with a photo imported from a camera (dated by EXIF), a
    // translucent picture saved as PNG and an opaque one saved as JPEG (both dated
    // by their files), in an album; answers what each asset must keep.
    std::map<std::string, Kept> fillLibrary(const fs::path& folder) {
        // This handle writes the database that the test later overwrites.
        auto library = PhotoLibrary::open(folder);
        const auto camera = home.folder() / "camera.jpg";
        EXPECT_TRUE(foundation::writeAtomically(camera, jpegTakenAt("2019:07:14 09:30:15")).ok());
        const auto imported = library->importFiles({camera});
        EXPECT_TRUE(imported[0].ok());
        // The two pictures and the album holding them are made in one change block, so the
        // database has a collection entry as well as the assets.
        EXPECT_TRUE(library->performChangesAndWait([] {
            const std::vector saved{
                *AssetChangeRequest::creationRequestForAsset(makePicture(30, 20, 128))
                     ->placeholderForCreatedAsset(),
                *AssetChangeRequest::creationRequestForAsset(makePicture(24, 36))
                     ->placeholderForCreatedAsset()};
            AssetCollectionChangeRequest::creationRequestForAssetCollection("Trip")->addAssets(
                saved);
        }));
        std::map<std::string, Kept> kept;
        // File dates start ninety days back, floored to whole seconds so that the time stamped on
        // a file and the date expected from it are the same instant when compared with equality.
        auto fileDate = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now() -
                                                                 std::chrono::hours(24 * 90));
        for (const auto& asset : library->fetchAssets()) {
            Kept expected{foundation::readFile(asset.originalFile()).value(), asset.creationDate(),
                          asset.pixelWidth(), asset.pixelHeight()};
            // Only the two pictures saved in the change block are re-dated; the camera photo keeps
            // the EXIF date the library read. Each re-dated file is one hour later than the one
            // before (90 days minus 23 hours, then minus 22 hours), so two swapped dates would
            // show.
            if (asset.localIdentifier() != imported[0].value().localIdentifier()) {
                fileDate += std::chrono::hours(1);
                // The modification time is changed after saving, and the expected date is taken
                // from it rather than from the library, because recovery can only rebuild a date
                // from the file once the database is unreadable.
                fs::last_write_time(asset.originalFile(),
                                    std::chrono::file_clock::from_sys(fileDate));
                expected.creationDate = fileDate;
            }
            // Keyed by local identifier, so the test can also check that recovery keeps each
            // asset's identifier.
            kept.emplace(asset.localIdentifier(), std::move(expected));
        }
        return kept;
    }
};

TEST_F(DamagedDatabaseTest, IsSetAsideWholeAndEveryPhotoComesBackDated) {
    const auto folder = home.folder() / "Damaged";
    const auto kept = fillLibrary(folder);
    // One imported camera photo plus the two pictures saved in the change block.
    ASSERT_EQ(kept.size(), 3u);
    const auto database = folder / "Photos.sqlite";
    // The damaged database keeps its original length but is filled with 'x' bytes, so the file
    // exists and has the right size yet cannot be read.
    const auto damage = foundation::Data::fromString(
        std::string(static_cast<std::size_t>(fs::file_size(database)), 'x'));
    ASSERT_TRUE(foundation::writeAtomically(database, damage).ok());

    // Capture starts before reopening, so both messages printed during recovery are caught.
    foundation::ConsoleCapture console;
    auto reopened = PhotoLibrary::open(folder);
    // A falsy unavailable reason means the reopened library is usable despite the damage.
    ASSERT_FALSE(reopened->unavailableReason());

    std::vector<fs::path> setAside;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with("Photos.sqlite.corrupt-"))
            setAside.push_back(entry.path());
    // Exactly one file with the "corrupt-" suffix: the damaged database is moved aside once, byte
    // for byte, not deleted or rewritten.
    ASSERT_EQ(setAside.size(), 1u);
    EXPECT_EQ(foundation::readFile(setAside[0]).value(), damage);

    const auto assets = reopened->fetchAssets();
    ASSERT_EQ(assets.count(), kept.size());
    for (const auto& asset : assets) {
        const auto expected = kept.find(asset.localIdentifier());
        // An identifier missing from kept would mean recovery invented a new asset instead of
        // keeping the old one.
        ASSERT_NE(expected, kept.end()) << asset.localIdentifier() << " is not one saved before";
        EXPECT_EQ(foundation::readFile(asset.originalFile()).value(), expected->second.bytes);
        EXPECT_EQ(asset.creationDate(), expected->second.creationDate) << asset.localIdentifier();
        EXPECT_EQ(asset.pixelWidth(), expected->second.pixelWidth);
        EXPECT_EQ(asset.pixelHeight(), expected->second.pixelHeight);
    }
    const auto lines = console.lines();
    // Exactly two lines: one saying the database is damaged, one counting the three recovered
    // pictures.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("is damaged"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("3 pictures"), std::string::npos) << lines[1];

    // The recovered library goes on as any other, and recovers nothing twice.
    const auto saved = reopened->performChangesAndWait(
        [] { AssetChangeRequest::creationRequestForAsset(makePicture(8, 8)); });
    EXPECT_TRUE(saved.ok());
    // The first handle is closed before opening again, so the new open reads only what was
    // written. A count of four shows the three originals were not recovered a second time.
    reopened.reset();
    EXPECT_EQ(PhotoLibrary::open(folder)->fetchAssets().count(), kept.size() + 1);
}

} // namespace
} // namespace photos::testing
