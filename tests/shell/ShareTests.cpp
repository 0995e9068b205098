/*
 * Tests the share tool and what it relies on. It tells pictures by their leading bytes and stores
 * a picture's unchanged bytes in the app group's defaults under shareExtensionDataKey. It refuses
 * anything that is not a readable, small enough picture, leaving an earlier waiting share in
 * place. It then starts the program when a desktop session exists, asks a running program to come
 * forward over the activation socket, or leaves the picture waiting. The PNG helpers frame chunks
 * with correct lengths and checksums.
 */
#include "platform/foundation/DataFiles.h"
#include "platform/foundation/Home.h"
#include "platform/foundation/UserDefaults.h"
#include "shell/ActivationSocket.h"
#include "shell/ShareTool.h"
#include "shell/SharedPictureSender.h"
#include "tests/support/Fixtures.h"
#include "tests/support/ScopedHome.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <thread>

namespace {

foundation::Data bytesOf(std::string_view text) {
    return foundation::Data::fromString(text);
}

// Bitwise CRC-32 as PNG chunks use it. Start from all ones, shift right once per bit, xor in the
// reflected polynomial when a 1 was shifted out, and complement at the end.
std::uint32_t crc32Of(std::string_view bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Most significant byte first, as PNG lengths and checksums are written.
std::string bigEndian(std::uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
            static_cast<char>(value >> 8), static_cast<char>(value)};
}

// A PNG chunk with its length and checksum.
std::string pngChunk(std::string_view type, std::string_view data) {
    const std::string typed = std::string(type) + std::string(data);
    // The length counts only the data, while the checksum covers type and data, so every chunk
    // adds 12 bytes of framing.
    return bigEndian(static_cast<std::uint32_t>(data.size())) + typed + bigEndian(crc32Of(typed));
}

// A well-formed PNG header claiming a picture of width x height RGBA pixels.
std::string pngClaiming(std::uint32_t width, std::uint32_t height) {
    const std::string header =
        bigEndian(width) + bigEndian(height) + std::string("\x08\x06\0\0\0", 5);
    return "\x89PNG\r\n\x1A\n" + pngChunk("IHDR", header) + pngChunk("IDAT", "x") +
           pngChunk("IEND", "");
}

TEST(SharedPictureSenderTest, KnowsPicturesByTheirFirstBytes) {
    // The RIFF cases take an explicit length of 16 to keep the zero bytes of the size field. A
    // RIFF container of another form type, a cut-off PNG signature, GIF, text and empty input all
    // give nullopt.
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
        EXPECT_EQ(shell::pictureSignature(bytesOf(c.bytes)), c.signature) << c.label;
}

// Each test gets its own home, runtime folder and no desktop session. The earlier environment
// values are restored afterwards.
class ShareToolTest : public testing::Test {
protected:
    void SetUp() override {
        group = shell::appGroupIdentifier().value();
        // Sockets in a runtime folder of the test's own, away from a real window's.
        if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"))
            saved.emplace_back("XDG_RUNTIME_DIR", runtime);
        ::setenv("XDG_RUNTIME_DIR", home.folder().c_str(), 1);
        // The tool looks for a desktop session; the tests decide whether there is one.
        for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
            // Only variables that were set are saved, so TearDown restores those and leaves the
            // rest unset.
            if (const char* value = std::getenv(variable))
                saved.emplace_back(variable, value);
            ::unsetenv(variable);
        }
    }
    void TearDown() override {
        ::unsetenv("XDG_RUNTIME_DIR");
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
    // Runs the tool in-process with captured output. The start callback receives the folder the
    // program would start in, checks it is the home directory, counts the call and reports
    // success.
    Run share(std::vector<std::string> arguments) {
        std::ostringstream out, err;
        int starts = 0;
        const int status =
            shell::runShareTool(arguments, out, err, [&](const std::filesystem::path& at) {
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
    // No DISPLAY or WAYLAND_DISPLAY is set, so the picture is only left waiting.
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
    // A first valid share fills the waiting slot, which every refusal below must leave alone.
    ASSERT_EQ(share({earlier.string()}).status, 0);
    const auto big = home.folder() / "big.jpg";
    {
        std::ofstream file(big, std::ios::binary);
        file << "\xFF\xD8\xFF\xE0";
        // Seeking to maximumSharedBytes and writing one byte makes the file one byte over the
        // limit, still starting with the JPEG signature.
        file.seekp(std::streamoff(maximumSharedBytes));
        file << 'x';
    }
    const auto pipe = home.folder() / "pipe.png";
    // A FIFO with no writer, which the tool must reject as not a regular file.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const struct {
        const char* label;
        std::filesystem::path file;
        std::string error;
    } cases[] = {
        {"text", write("notes.jpg", "not a picture"), " is not a JPEG, PNG or WebP picture"},
        {"empty", write("empty.png", ""), " is empty"},
        {"over the limit", big, " is larger than 64 MiB"},
        {"a JPEG signature and zeros",
         write("zeros.jpg", "\xFF\xD8\xFF\xE0" + std::string(4096, '\0')),
         " cannot be opened as a picture ("},
        {"30000 x 30000 pixels", write("giant.png", pngClaiming(30000, 30000)),
         " cannot be opened as a picture ("},
    };
    // Every refusal exits with 1, names the file and reason, ends with the nothing-shared note and
    // starts nothing. The last two cases pass the signature check and fail only when opened as
    // pictures.
    for (const auto& c : cases) {
        const auto run = share({c.file.string()});
        EXPECT_EQ(run.status, 1) << c.label;
        EXPECT_TRUE(run.err.starts_with("velmora-share: " + c.file.string() + c.error))
            << c.label << ": " << run.err;
        EXPECT_TRUE(run.err.ends_with("; nothing was shared\n")) << c.label << ": " << run.err;
        EXPECT_EQ(run.starts, 0) << c.label;
    }
    const auto piped = share({pipe.string()});
    EXPECT_EQ(piped.status, 1);
    EXPECT_NE(piped.err.find("a pipe, not a regular file"), std::string::npos) << piped.err;
    const auto missing = share({(home.folder() / "absent.png").string()});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("cannot read"), std::string::npos) << missing.err;
    EXPECT_EQ(waiting(), foundation::readFile(earlier).value()) << "the earlier share is kept";
}

TEST_F(ShareToolTest, AJustUnderTheLimitPictureIsTaken) {
    // A real picture made as large as the limit by a private chunk that
    // decoders pass over.
    const auto photo = foundation::readFile(testsupport::samplePhoto("chelsea.png")).value();
    const std::string original(photo.asStringView());
    // The 8-byte signature plus the 25-byte header chunk (12 bytes of framing, 13 of data), after
    // which the padding chunk is inserted.
    const std::size_t afterHeader = 8 + 25;
    const std::string padding =
        pngChunk("prVt", std::string(maximumSharedBytes - original.size() - 12, '\0'));
    const auto file = write("limit.png", original.substr(0, afterHeader) + padding +
                                             original.substr(afterHeader));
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
    auto listener = ActivationListener::listen(shell::activationSocketPath().value());
    ASSERT_TRUE(listener) << listener.error().message;
    // The window answers on its own thread of events; here a thread stands in for it.
    bool asked = false;
    std::thread window([&] {
        // Polls up to 400 times, 5 ms apart, stopping at the first request taken. asked is read
        // only after join.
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
    const auto path = shell::activationSocketPath().value();
    {
        auto first = ActivationListener::listen(path);
        ASSERT_TRUE(first);
    }
    // Once the first listener is destroyed its socket is gone, so asking fails.
    EXPECT_FALSE(shell::askToActivate(path)) << "the closed listener took its socket away";
    // A crashed run leaves its socket file behind.
    ASSERT_TRUE(foundation::writeAtomically(path, bytesOf("")));
    auto second = ActivationListener::listen(path);
    // listen replaces the stale file at the path instead of failing.
    EXPECT_TRUE(second) << second.error().message;
}

TEST_F(ShareToolTest, AWrongLineGetsTheUsage) {
    // No file, two files or an unknown option is a usage error with status 2, while --help
    // succeeds.
    EXPECT_EQ(share({}).status, 2);
    EXPECT_EQ(share({"a.png", "b.png"}).status, 2);
    EXPECT_EQ(share({"--colour", "a.png"}).status, 2);
    EXPECT_EQ(share({"--help"}).status, 0);
}

} // namespace
