/*
 * Tests FileManager::defaultManager against a temporary home set up by ScopedHome. The Documents
 * folder is answered only once it exists as a folder, and it is created on request. A file in its
 * place gives nothing, and a simulated failure hides the folder until switched off. fileExists is
 * true for both files and folders.
 */
#include "platform/foundation/FileManager.h"
#include "tests/support/ScopedHome.h"

#include <fstream>
#include <gtest/gtest.h>

namespace foundation {
namespace {

namespace fs = std::filesystem;

TEST(FileManagerTest, FindsDocumentsOnlyOnceCreated) {
    testing::ScopedHome home;
    auto& manager = FileManager::defaultManager();
    // Asking without create neither finds nor makes the folder.
    EXPECT_FALSE(manager.documentsDirectory(false));
    EXPECT_FALSE(fs::exists(home.folder() / "Documents"));

    EXPECT_EQ(manager.documentsDirectory(true), home.folder() / "Documents");
    EXPECT_TRUE(fs::is_directory(home.folder() / "Documents"));
    EXPECT_EQ(manager.documentsDirectory(false), home.folder() / "Documents");
}

TEST(FileManagerTest, FileInPlaceOfDocumentsIsNoFolder) {
    testing::ScopedHome home;
    std::ofstream(home.folder() / "Documents") << "not a folder";
    EXPECT_FALSE(FileManager::defaultManager().documentsDirectory(true));
    EXPECT_FALSE(FileManager::defaultManager().documentsDirectory(false));
}

TEST(FileManagerTest, SimulatedFailureHidesDocumentsUntilSwitchedOff) {
    testing::ScopedHome home;
    auto& manager = FileManager::defaultManager();
    ASSERT_TRUE(manager.documentsDirectory(true));

    // The switch lives on the shared default manager, so it must be turned off again before the
    // test ends.
    manager.simulateDocumentsFailure(true);
    EXPECT_FALSE(manager.documentsDirectory(false));
    EXPECT_FALSE(manager.documentsDirectory(true));
    manager.simulateDocumentsFailure(false);
    EXPECT_TRUE(manager.documentsDirectory(false));
}

TEST(FileManagerTest, FileExistsForFilesAndFolders) {
    testing::ScopedHome home;
    std::ofstream(home.folder() / "file") << "x";
    const auto& manager = FileManager::defaultManager();
    EXPECT_TRUE(manager.fileExists(home.folder() / "file"));
    EXPECT_TRUE(manager.fileExists(home.folder()));
    EXPECT_FALSE(manager.fileExists(home.folder() / "missing"));
    // A path below a regular file is simply absent, not an error.
    EXPECT_FALSE(manager.fileExists(home.folder() / "file" / "below-a-file"));
}

} // namespace
} // namespace foundation
