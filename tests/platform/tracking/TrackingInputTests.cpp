/*
 * Writes each hostile JSON document from the test support into the remembered tracking answer file
 * and checks that reading the status yields notDetermined every time. Console output is captured
 * for the whole loop.
 */
#include "platform/foundation/Console.h"
#include "platform/foundation/DataFiles.h"
#include "platform/tracking/AdvertisingIdentifier.h"
#include "platform/tracking/TrackingAuthorization.h"
#include "tests/support/HostileJson.h"
#include "tests/support/ScopedHome.h"

#include <gtest/gtest.h>

namespace {

using tracking::TrackingAuthorizationStatus;

TEST(TrackingInputTest, AHostileRememberedAnswerCountsAsNotDetermined) {
    foundation::testing::ScopedHome home;
    foundation::ConsoleCapture console;
    for (const auto& document : testsupport::hostileJsonDocuments()) {
        const auto file = tracking::trackingAuthorizationFile();
        // Creates the parent folder on every pass; create_directories does nothing when the folder
        // already exists.
        std::filesystem::create_directories(file.parent_path());
        ASSERT_TRUE(foundation::writeAtomically(file, foundation::Data::fromString(document.text)));
        EXPECT_EQ(tracking::trackingAuthorizationStatus(),
                  TrackingAuthorizationStatus::notDetermined)
            << document.name;
    }
}

} // namespace
