// The house-ad source: turns, fill rate, latency on the clock, and inventories
// that are damaged whole or in part.
#include "platform/adsdk/AdSourceConfiguration.h"
#include "platform/adsdk/EmbeddedAdSource.h"
#include "platform/dispatch/ManualClock.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/DataFiles.h"
#include "platform/foundation/Home.h"
#include "tests/platform/adsdk/AdSdkTestSupport.h"
#include "tests/support/ScopedHome.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <thread>

namespace {

using adsdk::AdFormat;
using foundation::ErrorKind;

// An inventory of three ads in a folder of its own.
struct EmbeddedAdSourceTest : ::testing::Test {
    // home is declared before folder because folder is built from home.folder(), and members are
    // built in declaration order.
    dispatch::ManualClockScope clock;
    foundation::testing::ScopedHome home;
    std::filesystem::path folder = home.folder() / "inventory";

    // Pictures for the inventory: icon 24 x 24, media 191 x 100, full screen 39 x 84. Also written
    // are a file that is not a picture and a PNG header claiming 100000 x 100000. The three ads
    // then all use the same readable pictures.
    EmbeddedAdSourceTest() {
        std::filesystem::create_directories(folder / "images");
        write("images/icon.png", adsdktest::pngBytes(24, 24));
        write("images/media.png", adsdktest::pngBytes(191, 100));
        write("images/full.png", adsdktest::pngBytes(39, 84));
        write("images/broken.png", "not a picture");
        write("images/giant.png", adsdktest::pngClaiming(100000, 100000));
        nlohmann::json ads = nlohmann::json::array();
        for (const char* name : {"first", "second", "third"})
            ads.push_back(ad(name));
        writeInventory(ads);
    }

    // Each ad serves native and interstitial but not banner, which the fill test relies on.
    static nlohmann::json ad(const std::string& name) {
        return {{"id", name},
                {"formats", {"native", "interstitial"}},
                {"headline", "Headline " + name},
                {"icon", "images/icon.png"},
                {"media", {{"image", "images/media.png"}}},
                {"fullScreen", "images/full.png"}};
    }
    // An ASSERT here returns only from write, not from the constructor, so the fixture still
    // continues after a failed write.
    void write(const std::string& name, const std::string& bytes) {
        ASSERT_TRUE(
            foundation::writeAtomically(folder / name, foundation::Data::fromString(bytes)));
    }
    void writeInventory(const nlohmann::json& ads) {
        write("Inventory.json", nlohmann::json{{"ads", ads}}.dump());
    }
    // Latency defaults to 0.3, the same amount fetch advances the clock, so the helpers fit
    // together only at that latency.
    std::shared_ptr<adsdk::EmbeddedAdSource> make(double fillRate = 1, double latency = 0.3) {
        auto source =
            adsdk::EmbeddedAdSource::make({folder / "Inventory.json", latency, fillRate, 7});
        EXPECT_TRUE(source) << source.error().message;
        return source.value();
    }
    // One fetch, its answer waited for after the latency has passed.
    foundation::Result<adsdk::AdCreative> fetch(adsdk::EmbeddedAdSource& source,
                                                AdFormat format = AdFormat::native) {
        adsdktest::AnswerCatcher catcher;
        source.fetch({"unit", format, 390, 844, std::nullopt}, catcher.completion());
        clock.advance(0.3);
        EXPECT_TRUE(catcher.wait());
        return catcher.answer.value_or(foundation::Error{"no answer"});
    }
};

// Fetches rotate through the ads in inventory order and wrap back to "first" on the fourth. The
// fifth, native, loads the icon and gives a media ratio of 191 / 100 = 1.91, but skips the
// full-screen picture. The sixth, an interstitial, loads it.
TEST_F(EmbeddedAdSourceTest, AdsComeInTurnWithTheirPictures) {
    const auto source = make();
    std::vector<std::string> shown;
    for (int turn = 0; turn < 4; ++turn) {
        const auto answer = fetch(*source);
        ASSERT_TRUE(answer) << answer.error().message;
        shown.push_back(answer.value().identifier);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"first", "second", "third", "first"}));
    const auto native = fetch(*source);
    EXPECT_NE(native.value().icon, nullptr);
    EXPECT_NEAR(native.value().mediaAspectRatio, 1.91, 1e-9);
    EXPECT_EQ(native.value().fullScreen, nullptr) << "only what the format shows";
    const auto interstitial = fetch(*source, AdFormat::interstitial);
    EXPECT_NE(interstitial.value().fullScreen, nullptr);
}

TEST_F(EmbeddedAdSourceTest, TheAnswerWaitsForTheLatencyOnTheClock) {
    const auto source = make(1, 2);
    adsdktest::AnswerCatcher catcher;
    source->fetch({"unit", AdFormat::native, 390, 844, std::nullopt}, catcher.completion());
    // Give the decoder all the real time it wants: the clock still says no.
    dispatch::RunLoop::main().runUntil([] { return false; }, 0.2);
    clock.advance(1.9);
    EXPECT_FALSE(catcher.answer.has_value());
    clock.advance(0.1);
    EXPECT_TRUE(catcher.wait());
}

// A fetch at start comes while the first frame is being made: the pictures are
// read from the main loop's next turn on, never beside that frame. A picture
// taken away before that turn is found missing.
TEST_F(EmbeddedAdSourceTest, PicturesAreReadOnlyFromTheMainLoopsNextTurn) {
    const auto source = make();
    adsdktest::AnswerCatcher catcher;
    source->fetch({"unit", AdFormat::native, 390, 844, std::nullopt}, catcher.completion());
    // Real time for a worker that had started at once to read the pictures.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::filesystem::remove(folder / "images/media.png");
    clock.advance(0.3);
    ASSERT_TRUE(catcher.wait());
    ASSERT_FALSE(*catcher.answer) << "the picture was read in the turn of the fetch";
    EXPECT_NE(catcher.answer->error().message.find("media.png"), std::string::npos)
        << catcher.answer->error().message;
}

// Both cases answer `notFound`: a fill rate of 0, and a banner request when no ad lists banner.
TEST_F(EmbeddedAdSourceTest, FillRateZeroNeverFillsAndAFormatWithoutAdsNeither) {
    const auto empty = make(0);
    auto answer = fetch(*empty);
    ASSERT_FALSE(answer);
    EXPECT_EQ(answer.error().kind, ErrorKind::notFound);
    answer = fetch(*make(), AdFormat::banner);
    ASSERT_FALSE(answer);
    EXPECT_EQ(answer.error().kind, ErrorKind::notFound);
}

// Over 40 fetches at fill rate 0.5, between 11 and 29 must fill. A second source made with the
// same options must give the identical pattern of fills.
TEST_F(EmbeddedAdSourceTest, AHalfFillRateFillsAboutHalfAndTheSameSeedRepeats) {
    auto run = [&] {
        const auto source = make(0.5);
        std::string pattern;
        for (int turn = 0; turn < 40; ++turn)
            pattern += fetch(*source) ? 'F' : '.';
        return pattern;
    };
    const auto pattern = run();
    const auto fills = std::ranges::count(pattern, 'F');
    EXPECT_GT(fills, 10);
    EXPECT_LT(fills, 30);
    EXPECT_EQ(run(), pattern);
}

// Five entries are written. The one with a numeric id is left out with a single console line,
// leaving four. Fetches go in turn: "fine" succeeds, then "broken" gives corrupt, "giant" gives
// tooLarge, and "escaping", whose path leads out of the inventory folder, gives invalidInput.
TEST_F(EmbeddedAdSourceTest, DamagedEntriesAreLeftOutAndBadPicturesFailTheirLoad) {
    auto ads = nlohmann::json::array();
    ads.push_back({{"id", 7}});
    ads.push_back(ad("fine"));
    auto broken = ad("broken");
    broken["media"]["image"] = "images/broken.png";
    ads.push_back(broken);
    auto giant = ad("giant");
    giant["media"]["image"] = "images/giant.png";
    ads.push_back(giant);
    auto escaping = ad("escaping");
    escaping["media"]["image"] = "../../Library/secret.png";
    ads.push_back(escaping);
    writeInventory(ads);
    foundation::ConsoleCapture console;
    const auto source = make();
    EXPECT_EQ(source->creatives().size(), 4u);
    EXPECT_EQ(console.lines(), std::vector<std::string>{
                                   "Ads: an ad of the inventory is left out: ad field \"id\" is "
                                   "not text"});
    EXPECT_TRUE(fetch(*source));
    const struct {
        ErrorKind kind;
        const char* message;
    } failures[] = {{ErrorKind::corrupt, "images/broken.png cannot be shown"},
                    {ErrorKind::tooLarge, "images/giant.png cannot be shown"},
                    {ErrorKind::invalidInput, "is outside the inventory"}};
    for (const auto& failure : failures) {
        const auto answer = fetch(*source);
        ASSERT_FALSE(answer);
        EXPECT_EQ(answer.error().kind, failure.kind);
        EXPECT_NE(answer.error().message.find(failure.message), std::string::npos)
            << answer.error().message;
    }
}

// Unreadable texts: "ads" not a list, JSON cut short, and 2 << 20 = 2,097,152 spaces. None may
// make a source. A missing file is refused with the "the ad inventory: " prefix.
TEST_F(EmbeddedAdSourceTest, AnUnreadableInventoryMakesNoSource) {
    for (const std::string& text :
         {std::string("{\"ads\": 3}"), std::string("[1, 2"), std::string(2 << 20, ' ')}) {
        write("Inventory.json", text);
        const auto source = adsdk::EmbeddedAdSource::make({folder / "Inventory.json", 0.3, 1, 1});
        EXPECT_FALSE(source);
    }
    std::filesystem::remove(folder / "Inventory.json");
    const auto missing = adsdk::EmbeddedAdSource::make({folder / "Inventory.json", 0.3, 1, 1});
    ASSERT_FALSE(missing);
    EXPECT_TRUE(missing.error().message.starts_with("the ad inventory: "))
        << missing.error().message;
}

// The configured source must log nothing, so no bundled entry is left out. It must answer every
// format once the clock passes 1 second.
TEST_F(EmbeddedAdSourceTest, TheBundledInventoryServesEveryFormat) {
    foundation::ConsoleCapture console;
    const auto source = adsdk::makeConfiguredAdSource();
    EXPECT_TRUE(console.lines().empty());
    for (const auto format : {AdFormat::native, AdFormat::banner, AdFormat::interstitial}) {
        SCOPED_TRACE(adsdk::adFormatName(format));
        adsdktest::AnswerCatcher catcher;
        source->fetch({"unit", format, 390, 844, std::nullopt}, catcher.completion());
        clock.advance(1);
        ASSERT_TRUE(catcher.wait());
        ASSERT_TRUE(*catcher.answer) << catcher.answer->error().message;
    }
}

} // namespace
