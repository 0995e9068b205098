#include "platform/foundation/DataFiles.h"
#include "platform/foundation/Home.h"
#include "platform/foundation/UserDefaults.h"
#include "shell/ActivationSocket.h"
#include "shell/ShareHandOver.h"
#include "shell/ShareTool.h"
#include "tests/support/Fixtures.h"
#include "tests/support/ScopedHome.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>

namespace {

foundation::Data bytesOf(std::string_view text) {
    return foundation::Data::fromString(text);
}

TEST(ShareHandOverTest, KnowsPicturesByTheirFirstBytes) {
    const struct {
        const char* label;
        std::string bytes;
        std::optional<PictureSignature> signature;
    } cases[] = {
        {"JPEG", "\xFF\xD8\xFF\xE0 rest", PictureSignature::jpeg},
        {"PNG", "\x89PNG\r\n\x1A\n rest", PictureSignature::png},
        {"WebP", std::string("RIFF\x10\0\0\0WEBPVP8 ", 16), PictureSignature::webp},
        {"RIFF but a WAVE", std::string("RIFF\x10\0\0\0WAVEfmt ", 16), std::nullopt},
        {"GIF", "GIF89a", std::nullopt},
        {"text", "hello", std::nullopt},
        {"PNG cut short", "\x89PN", std::nullopt},
        {"nothing", "", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pictureSignature(bytesOf(c.bytes)), c.signature) << c.label;
}

class ShareToolTest : public testing::Test {
protected:
    void SetUp() override {
        group = appGroupIdentifier().value();
        // The tool looks for a desktop session; the tests decide whether there is one.
        for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
            if (const char* value = std::getenv(variable))
                saved.emplace_back(variable, value);
            ::unsetenv(variable);
        }
    }
    void TearDown() override {
        for (const auto& [variable, value] : saved)
            ::setenv(variable.c_str(), value.c_str(), 1);
    }

    std::filesystem::path write(const std::string& name, std::string_view bytes) {
        const auto path = home.folder() / name;
        EXPECT_TRUE(foundation::writeAtomically(path, bytesOf(bytes)));
        return path;
    }
    std::optional<foundation::Data> waiting() const {
        return foundation::UserDefaults::suite(group)->data(shareExtensionDataKey);
    }
    struct Run {
        int status;
        std::string out, err;
        int starts;
    };
    Run share(std::vector<std::string> arguments) {
        std::ostringstream out, err;
        int starts = 0;
        const int status = runShareTool(arguments, out, err, [&](const std::filesystem::path& at) {
            EXPECT_EQ(at, foundation::homeDirectory());
            ++starts;
            return foundation::Result<void>{};
        });
        return {status, out.str(), err.str(), starts};
    }

    foundation::testing::ScopedHome home;
    std::string group;
    std::vector<std::pair<std::string, std::string>> saved;
};

TEST_F(ShareToolTest, StoresThePictureBytesUnchangedInTheAppGroup) {
    const auto photo = testsupport::samplePhoto("rocket.jpg");
    const auto run = share({photo.string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "velmora-share: " + photo.string() +
                           " waits for Velmora; it opens when the program next starts\n");
    EXPECT_EQ(waiting(), foundation::readFile(photo).value());
    EXPECT_FALSE(foundation::UserDefaults::standard()->data(shareExtensionDataKey))
        << "the app group's suite, not the program's own defaults";
}

TEST_F(ShareToolTest, RefusesWhatIsNotASmallEnoughPictureAndKeepsWhatWaits) {
    const auto earlier = testsupport::samplePhoto("chelsea.png");
    ASSERT_EQ(share({earlier.string()}).status, 0);
    const auto big = home.folder() / "big.jpg";
    {
        std::ofstream file(big, std::ios::binary);
        file << "\xFF\xD8\xFF\xE0";
        file.seekp(std::streamoff(maximumSharedBytes));
        file << 'x';
    }
    const struct {
        const char* label;
        std::filesystem::path file;
        std::string error;
    } cases[] = {
        {"text", write("notes.jpg", "not a picture"), " is not a JPEG, PNG or WebP picture"},
        {"empty", write("empty.png", ""), " is empty"},
        {"over the limit", big, " is larger than 64 MiB"},
    };
    for (const auto& c : cases) {
        const auto run = share({c.file.string()});
        EXPECT_EQ(run.status, 1) << c.label;
        EXPECT_EQ(run.err, "velmora-share: " + c.file.string() + c.error + "; nothing was shared\n")
            << c.label;
        EXPECT_EQ(run.starts, 0) << c.label;
    }
    const auto missing = share({(home.folder() / "absent.png").string()});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("cannot read"), std::string::npos) << missing.err;
    EXPECT_EQ(waiting(), foundation::readFile(earlier).value()) << "the earlier share is kept";
}

TEST_F(ShareToolTest, AJustUnderTheLimitPictureIsTaken) {
    std::string bytes = "\x89PNG\r\n\x1A\n";
    bytes.resize(maximumSharedBytes, '\0');
    const auto file = write("limit.png", bytes);
    EXPECT_EQ(share({file.string()}).status, 0);
    EXPECT_EQ(waiting()->size(), maximumSharedBytes);
}

TEST_F(ShareToolTest, StartsTheProgramInADesktopSessionWhenNoneRuns) {
    ::setenv("DISPLAY", ":99", 1);
    const auto photo = testsupport::samplePhoto("coffee.png");
    const auto run = share({photo.string()});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.starts, 1);
    EXPECT_EQ(run.out, "velmora-share: shared " + photo.string() + " with Velmora\n");
}

TEST_F(ShareToolTest, AsksTheRunningProgramToComeToTheFront) {
    ::setenv("DISPLAY", ":99", 1);
    auto listener = ActivationListener::listen(activationSocketPath());
    ASSERT_TRUE(listener) << listener.error().message;
    // The window answers on its own thread of events; here a thread stands in for it.
    bool asked = false;
    std::thread window([&] {
        for (int i = 0; i < 400 && !asked; ++i) {
            asked = listener.value()->takeRequests();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    const auto run = share({testsupport::samplePhoto("coffee.png").string()});
    window.join();
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(asked);
    EXPECT_EQ(run.starts, 0) << "no second program";
}

TEST_F(ShareToolTest, ALeftoverSocketIsReplacedAndAClosedOneAnswersNobody) {
    const auto path = activationSocketPath();
    {
        auto first = ActivationListener::listen(path);
        ASSERT_TRUE(first);
    }
    EXPECT_FALSE(askToActivate(path)) << "the closed listener took its socket away";
    // A crashed run leaves its socket file behind.
    ASSERT_TRUE(foundation::writeAtomically(path, bytesOf("")));
    auto second = ActivationListener::listen(path);
    EXPECT_TRUE(second) << second.error().message;
}

TEST_F(ShareToolTest, AWrongLineGetsTheUsage) {
    EXPECT_EQ(share({}).status, 2);
    EXPECT_EQ(share({"a.png", "b.png"}).status, 2);
    EXPECT_EQ(share({"--colour", "a.png"}).status, 2);
    EXPECT_EQ(share({"--help"}).status, 0);
}

} // namespace
