// A camera configuration is outside input: whatever its file holds, reading it
// ends in a configuration or a reason, and what it names is opened without
// waiting on anything that is not a file.
#include "platform/foundation/Bundle.h"
#include "platform/foundation/DataFiles.h"
#include "platform/media/CameraConfiguration.h"
#include "platform/media/CameraSources.h"
#include "tests/support/HostileJson.h"
#include "tests/support/ScopedHome.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Each hostile document is written over the same configuration file and read back through the
// bundle, so a document can be refused either while the bundle reads it as JSON or later while the
// configuration is parsed.
TEST(CameraConfigurationInputTest, HostileFilesAreRefusedWithAReason) {
    foundation::testing::ScopedHome home;
    const auto folder = home.folder() / "camera";
    std::filesystem::create_directories(folder);
    const foundation::Bundle bundle(home.folder());
    for (const auto& document : testsupport::hostileJsonDocuments()) {
        ASSERT_TRUE(foundation::writeAtomically(folder / "CameraConfiguration.json",
                                                foundation::Data::fromString(document.text)));
        const auto json = bundle.jsonObject("CameraConfiguration", "json", "camera");
        // When the bundle cannot produce a JSON object, its error is wrapped in a configuration
        // Result, so both kinds of refusal pass through the same two assertions and must carry a
        // non-empty message.
        const auto configuration =
            json ? media::parseCameraConfiguration(json.value(), bundle.bundlePath())
                 : foundation::Result<media::CameraConfiguration>(json.error());
        ASSERT_FALSE(configuration) << document.name;
        EXPECT_FALSE(configuration.error().message.empty()) << document.name;
    }
}

TEST(CameraConfigurationInputTest, APictureThatIsAPipeFailsAtOnce) {
    foundation::testing::ScopedHome home;
    const auto pipe = home.folder() / "scene.png";
    // A named pipe with mode 0600 stands where the picture should be. Opening a FIFO for reading
    // blocks until a writer appears, so the source has to refuse it as not a regular file instead
    // of opening it.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const auto parsed = media::parseCameraConfiguration(
        foundation::Json::parse(R"({"back": [{"source": "picture", "file": "scene.png"}]})"),
        home.folder());
    // Parsing only records the picture's path, so it succeeds; the refusal is expected later, from
    // openSource.
    ASSERT_TRUE(parsed) << parsed.error().message;
    const auto devices = media::cameraDevices(parsed.value());
    ASSERT_EQ(devices.size(), 1u);
    const auto opened = devices[0].openSource(640, 480);
    ASSERT_FALSE(opened);
    EXPECT_NE(opened.error().message.find("not a regular file"), std::string::npos)
        << opened.error().message;
}

TEST(CameraConfigurationInputTest, AWebcamIndexOutsideTheRangeIsAnError) {
    // The indices are one below zero, one past largestWebcamIndex, and 2^30 far outside the range;
    // each must be refused as invalidInput without a device being tried.
    for (const int index : {-1, media::largestWebcamIndex + 1, 1 << 30}) {
        const auto opened = media::openWebcam(index, 640, 480);
        ASSERT_FALSE(opened) << "webcam " << index;
        EXPECT_EQ(opened.error().kind, foundation::ErrorKind::invalidInput)
            << "webcam " << index << ": " << opened.error().message;
    }
}

} // namespace
