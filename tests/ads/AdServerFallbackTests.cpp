// The interstitial against an ad server that misbehaves unit by unit: each bad
// answer is one failed unit, and the three-unit fall-back carries on.
#include "platform/adsdk/HttpAdSource.h"
#include "platform/graphics/ImageEncoder.h"
#include "tests/ads/AdsTestSupport.h"
#include "tests/platform/net/LoopbackServer.h"

#include <nlohmann/json.hpp>

namespace {

using adstest::unit;
using Unit = AdsInterstitial::Unit;

// A loopback ad server answers each unit from `answers` (status and body), and `failed` counts the
// interstitial's onFailed calls.
struct AdServerFallbackTest : adstest::AdsFixture {
    std::map<std::string, std::pair<int, std::string>> answers;
    int failed = 0;
    // Stops before what its routes touch goes.
    nettest::LoopbackServer server;

    AdServerFallbackTest() {
        server.server.Post(
            "/v1/ads", [this](const httplib::Request& request, httplib::Response& response) {
                const auto body = nlohmann::json::parse(request.body, nullptr, false);
                const auto found = answers.find(body.value("unit", ""));
                // A unit with no scripted answer gets 204 and no body.
                if (found == answers.end()) {
                    response.status = 204;
                    return;
                }
                response.status = found->second.first;
                response.set_content(found->second.second, "application/json");
            });
        const auto picture = adstest::picture(78, 169, {0.2, 0.6, 0.3, 1});
        // The picture is encoded to PNG once and served at /v1/full.png, which the fill's
        // "fullScreen": "full.png" names.
        const auto png = std::string(graphics::encodePng(*picture).value().asStringView());
        server.server.Get("/v1/full.png", [png](const httplib::Request&, httplib::Response& r) {
            r.set_content(png, "image/png");
        });
        server.start();
        adsdk::MobileAds::shared().setAdSource(std::make_shared<adsdk::HttpAdSource>(
            adsdk::AdServerOptions{server.url("/v1/ads"), 5}));
        // The tests expect this to fire once when all three units have failed, not once per failed
        // unit.
        AdsInterstitial::shared()->onFailed = [this] {
            ++failed;
        };
    }

    // Turns the switch on and waits, on real time, for the three units to be tried.
    void launchAndWait(const std::function<bool()>& done) {
        AdmodConfiguration::shared().setAllowShowAds(true);
        // The assert fails the test when runUntil gives up before done holds.
        ASSERT_TRUE(dispatch::RunLoop::main().runUntil(done));
    }
};

// A fill for ad "server-full" in the interstitial format, its picture the served PNG.
const std::string fill =
    nlohmann::json{
        {"fill", true},
        {"ad", {{"id", "server-full"}, {"formats", {"interstitial"}}, {"fullScreen", "full.png"}}}}
        .dump();

TEST_F(AdServerFallbackTest, GarbageThenAnErrorThenAFill) {
    // Truncated JSON for the first unit and 503 for the second: both fail, and the third unit's
    // fill is loaded.
    answers[unit(Unit::id_1)] = {200, "{\"fill\": tru"};
    answers[unit(Unit::id_2)] = {503, "busy"};
    answers[unit(Unit::id_3)] = {200, fill};
    launchAndWait([] { return AdsInterstitial::shared()->interstitial != nullptr; });
    EXPECT_EQ(AdsInterstitial::shared()->interstitial->adUnitID(), unit(Unit::id_3));
    // Width 78 is the served picture's, so the picture came over HTTP.
    EXPECT_EQ(AdsInterstitial::shared()->interstitial->creative().fullScreen->pixelSize().width,
              78);
    // Failed units on the way to a fill never reach onFailed.
    EXPECT_EQ(failed, 0);
}

TEST_F(AdServerFallbackTest, ThreeBadAnswersEndInTheStoredClosure) {
    // Ten bytes over the answer limit for the first unit; the second fills only a banner, which an
    // interstitial cannot use; the third answers 500.
    answers[unit(Unit::id_1)] = {200,
                                 std::string(adsdk::HttpAdSource::maximumAnswerBytes + 10, '{')};
    answers[unit(Unit::id_2)] = {200,
                                 R"({"fill": true, "ad": {"id": "x", "formats": ["banner"]}})"};
    answers[unit(Unit::id_3)] = {500, "{}"};
    launchAndWait([this] { return failed > 0; });
    // One failure after all three, and the message printed is the last unit's HTTP 500.
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(AdsInterstitial::shared()->interstitial, nullptr);
    EXPECT_TRUE(
        printed("interstitial: Failed to load interstitial ad with error: "
                "Error Domain=com.velmora.ads Code=2 \"The ad server answered HTTP 500.\""));
}

} // namespace
