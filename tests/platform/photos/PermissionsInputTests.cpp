/*
 * Writes each hostile JSON document over the camera permissions file and checks that reading it
 * back answers notDetermined every time; it then remembers an authorized answer and checks that
 * this replaces the bad file so the read returns authorized. ScopedHome gives the test its own
 * home folder, so the permissions file is its own, and ConsoleCapture collects whatever the reads
 * print.
 */
#include "platform/foundation/Console.h"
#include "platform/foundation/DataFiles.h"
#include "platform/photos/Permissions.h"
#include "tests/support/HostileJson.h"
#include "tests/support/ScopedHome.h"

#include <gtest/gtest.h>

namespace {

TEST(PermissionsInputTest, AHostileFileCountsAsNotDeterminedAndIsReplacedByTheNextAnswer) {
    foundation::testing::ScopedHome home;
    foundation::ConsoleCapture console;
    for (const auto& document : testsupport::hostileJsonDocuments()) {
        const auto file = photos::permissionsFile();
        std::filesystem::create_directories(file.parent_path());
        // writeAtomically replaces the whole file each round, so each document is read on its own.
        ASSERT_TRUE(foundation::writeAtomically(file, foundation::Data::fromString(document.text)));
        EXPECT_EQ(photos::rememberedPermission(photos::PermissionKind::camera),
                  photos::AuthorizationStatus::notDetermined)
            << document.name;
    }
    photos::rememberPermission(photos::PermissionKind::camera,
                               photos::AuthorizationStatus::authorized);
    EXPECT_EQ(photos::rememberedPermission(photos::PermissionKind::camera),
              photos::AuthorizationStatus::authorized);
}

} // namespace
