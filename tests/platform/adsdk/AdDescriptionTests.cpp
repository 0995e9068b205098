// Reading creatives and the ads configuration: what is accepted, and the error
// each broken field gives.
#include "platform/adsdk/AdCreative.h"
#include "platform/adsdk/AdSourceConfiguration.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using adsdk::AdFormat;

// A creative with every field filled. body is empty text, aspectRatio is 0 and videoSeconds is 12;
// each broken case below starts from a fresh copy of it.
nlohmann::json complete() {
    return nlohmann::json::parse(R"({
        "id": "a", "formats": ["native", "banner"], "headline": "H", "body": "",
        "starRating": 4.5, "icon": "i.png", "banner": "b.png",
        "media": {"image": "m.png", "aspectRatio": 0, "videoSeconds": 12}})");
}

// Empty text counts as absent, while an aspect ratio of 0 is kept as 0. checkServes follows the
// "formats" list: native and banner are listed, interstitial is not.
TEST(CreativeDescription, ACompleteOneReadsAndKnowsItsFormats) {
    const auto description = adsdk::parseCreative(complete());
    ASSERT_TRUE(description) << description.error().message;
    EXPECT_EQ(description.value().body, std::nullopt) << "empty text counts as absent";
    EXPECT_EQ(description.value().mediaAspectRatio, 0.0);
    EXPECT_EQ(description.value().videoSeconds, 12);
    EXPECT_TRUE(adsdk::checkServes(description.value(), AdFormat::native));
    EXPECT_TRUE(adsdk::checkServes(description.value(), AdFormat::banner));
    EXPECT_FALSE(adsdk::checkServes(description.value(), AdFormat::interstitial));
}

// Each case damages one field and expects the `corrupt` kind with a message containing its
// fragment. The "starRating" cases show that a negative number and a number given as text are both
// refused.
TEST(CreativeDescription, BrokenFieldsAreNamed) {
    const struct {
        const char* name;
        std::function<void(nlohmann::json&)> damage;
        const char* message;
    } cases[] = {
        {"no identifier", [](auto& j) { j.erase("id"); }, "ad field \"id\" is missing"},
        {"formats not a list", [](auto& j) { j["formats"] = "native"; }, "\"formats\""},
        {"unknown format", [](auto& j) { j["formats"] = {"video"}; }, "names a format"},
        {"headline a number", [](auto& j) { j["headline"] = 3; }, "\"headline\" is not text"},
        {"negative rating", [](auto& j) { j["starRating"] = -1; }, "\"starRating\""},
        {"rating as text", [](auto& j) { j["starRating"] = "5"; }, "\"starRating\""},
        {"media not an object", [](auto& j) { j["media"] = "m.png"; }, "\"media\""},
        {"media without picture", [](auto& j) { j["media"].erase("image"); }, "media.image"},
    };
    for (const auto& c : cases) {
        // SCOPED_TRACE adds the case's name to any failure reported inside the loop.
        SCOPED_TRACE(c.name);
        auto json = complete();
        c.damage(json);
        const auto description = adsdk::parseCreative(json);
        ASSERT_FALSE(description);
        EXPECT_EQ(description.error().kind, foundation::ErrorKind::corrupt);
        EXPECT_NE(description.error().message.find(c.message), std::string::npos)
            << description.error().message;
    }
    // A top-level array instead of an object is refused too.
    EXPECT_FALSE(adsdk::parseCreative(nlohmann::json::array()));
}

// Only "source" is given. The inventory defaults to the given folder plus "/Inventory.json",
// "/b/ads" becoming "/b/ads/Inventory.json". Latency defaults to 0.3, fill rate to 1, and the
// server timeout to 5 even though the source is embedded.
TEST(AdsConfiguration, KeysLeftOutTakeTheirDefaults) {
    const auto configuration =
        adsdk::parseAdSourceConfiguration(R"({"source": "embedded"})", "/b/ads");
    ASSERT_TRUE(configuration) << configuration.error().message;
    EXPECT_EQ(configuration.value().kind, adsdk::AdSourceConfiguration::Kind::embedded);
    EXPECT_EQ(configuration.value().embedded.inventory, "/b/ads/Inventory.json");
    EXPECT_EQ(configuration.value().embedded.latencySeconds, 0.3);
    EXPECT_EQ(configuration.value().embedded.fillRate, 1);
    EXPECT_EQ(configuration.value().server.timeoutSeconds, 5);

    // Values given in the "server" section replace the defaults, so the timeout is 2 rather than
    // 5.
    const auto server = adsdk::parseAdSourceConfiguration(
        R"({"source": "server", "server": {"url": "https://ads.test/v1/ads", "timeoutSeconds": 2}})",
        "/b/ads");
    ASSERT_TRUE(server);
    EXPECT_EQ(server.value().kind, adsdk::AdSourceConfiguration::Kind::server);
    EXPECT_EQ(server.value().server.url, "https://ads.test/v1/ads");
    EXPECT_EQ(server.value().server.timeoutSeconds, 2);
}

// Each text must be refused with its reason. A fill rate of 2 and a latency of -1 are out of
// range, "embedded" as an array is refused, a server with no URL or an ftp URL is refused, and a
// timeout of 0 is refused.
TEST(AdsConfiguration, MistakesAreRefusedWithTheirReason) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"not json", "not a JSON object"},
        {R"({"embedded": {}})", "\"source\" is missing"},
        {R"({"source": "cloud"})", "neither"},
        {R"({"source": "embedded", "embedded": {"fillRate": 2}})", "\"fillRate\""},
        {R"({"source": "embedded", "embedded": {"latencySeconds": -1}})", "\"latencySeconds\""},
        {R"({"source": "embedded", "embedded": []})", "\"embedded\" is not an object"},
        {R"({"source": "server"})", "not an http(s):// address"},
        {R"({"source": "server", "server": {"url": "ftp://x"}})", "not an http(s):// address"},
        {R"({"source": "server", "server": {"url": "http://x", "timeoutSeconds": 0}})",
         "\"timeoutSeconds\""},
    };
    for (const auto& c : cases) {
        const auto configuration = adsdk::parseAdSourceConfiguration(c.text, "/b");
        ASSERT_FALSE(configuration) << c.text;
        EXPECT_NE(configuration.error().message.find(c.message), std::string::npos)
            << c.text << ": " << configuration.error().message;
    }
}

} // namespace
