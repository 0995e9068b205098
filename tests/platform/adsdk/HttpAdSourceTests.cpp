// The ad server source against a loopback server: fills, no fills, failures,
// garbage, slow answers and oversized creatives, each a clear load failure.
#include "platform/adsdk/HttpAdSource.h"
#include "platform/dispatch/ManualClock.h"
#include "tests/platform/adsdk/AdSdkTestSupport.h"
#include "tests/platform/net/LoopbackServer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using foundation::ErrorKind;

// The fill test checks these sizes on the way back: the icon's width of 48 and the media aspect
// ratio of 382 / 200 = 1.91.
const std::string icon = adsdktest::pngBytes(48, 48);
const std::string media = adsdktest::pngBytes(382, 200);

// The two picture references take the two forms the resolver handles differently.
// "pictures/icon.png" is relative, so against the /v1/ads endpoint it becomes
// /v1/pictures/icon.png. "/pictures/media.png" is rooted at the host, so it becomes
// /pictures/media.png. The fixture serves exactly those two paths.
nlohmann::json nativeAd() {
    return {{"id", "server-ad"},
            {"formats", {"native"}},
            {"headline", "From the server"},
            {"callToAction", "Open"},
            {"starRating", 4},
            {"icon", "pictures/icon.png"},
            {"media", {{"image", "/pictures/media.png"}}}};
}

// Each test gets a manual clock and a loopback server. The server's POST route answers with
// whatever status and body serve() stored last, and it keeps the request body so a test can check
// what the source sent.
struct HttpAdSourceTest : ::testing::Test {
    dispatch::ManualClockScope clock;
    // What the server answers the next POST with.
    int status = 200;
    std::string answer;
    std::string lastRequest;
    // When set, the POST handler blocks in waitForRelease after taking its answer, holding the
    // response open until the test calls release.
    bool stall = false;
    // Guards status, answer, lastRequest and stall, which the test thread writes and the server's
    // handler thread reads.
    std::mutex mutex;
    // Declared after what its routes touch, so it stops before they go: a
    // request given up on the clock can still reach the server after the test.
    nettest::LoopbackServer server;

    HttpAdSourceTest() {
        // The handler copies everything it needs under the lock and only then may wait. A stalled
        // request therefore never holds the mutex while the test thread sets the next answer.
        server.server.Post("/v1/ads",
                           [this](const httplib::Request& request, httplib::Response& response) {
                               std::string body;
                               bool hang = false;
                               {
                                   std::lock_guard lock(mutex);
                                   lastRequest = request.body;
                                   response.status = status;
                                   body = answer;
                                   hang = stall;
                               }
                               if (hang)
                                   server.waitForRelease();
                               response.set_content(body, "application/json");
                           });
        // Served under /v1/ because a relative reference resolves against the endpoint's folder,
        // not the host root.
        server.server.Get("/v1/pictures/icon.png",
                          [](const httplib::Request&, httplib::Response& r) {
                              r.set_content(icon, "image/png");
                          });
        server.server.Get("/pictures/media.png", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(media, "image/png");
        });
        // One byte over maximumPictureBytes, so the download limit is crossed by exactly one byte.
        server.server.Get("/pictures/huge.png", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(std::string(adsdk::HttpAdSource::maximumPictureBytes + 1, 'x'),
                          "image/png");
        });
        // The PNG data claims 100000 x 100000 pixels; the case expects tooLarge and "cannot be
        // shown".
        server.server.Get("/pictures/giant.png", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(adsdktest::pngClaiming(100000, 100000), "image/png");
        });
        // HTML sent as text/html under a .png path; the case expects a corrupt failure.
        server.server.Get("/pictures/text.png", [](const httplib::Request&, httplib::Response& r) {
            r.set_content("<html>not a picture</html>", "text/html");
        });
        // Started only after every route is registered.
        server.start();
    }

    // Takes the lock because the server thread may be reading status and answer from an earlier
    // request.
    void serve(int answerStatus, std::string body) {
        std::lock_guard lock(mutex);
        status = answerStatus;
        answer = std::move(body);
    }
    // Builds a fresh source per call with a 5-second timeout, using the loopback endpoint unless a
    // URL is given, and waits for the completion. If no answer arrives, a "no answer" error comes
    // back, so callers' assertions fail with a message instead of reading an empty optional.
    foundation::Result<adsdk::AdCreative> fetch(adsdk::AdFormat format = adsdk::AdFormat::native,
                                                std::string url = {}) {
        adsdk::HttpAdSource source({url.empty() ? server.url("/v1/ads") : url, 5});
        // Unit "unit/1", a 390 x 844 size and no advertising identifier; the fill test checks the
        // width and the missing identifier key in the request body.
        adsdk::AdFetch request{"unit/1", format, 390, 844, std::nullopt};
        adsdktest::AnswerCatcher catcher;
        source.fetch(request, catcher.completion());
        EXPECT_TRUE(catcher.wait());
        return catcher.answer.value_or(foundation::Error{"no answer"});
    }
};

TEST_F(HttpAdSourceTest, AFillBringsTheAdWithItsPictures) {
    serve(200, nlohmann::json{{"fill", true}, {"ad", nativeAd()}}.dump());
    const auto answer = fetch();
    ASSERT_TRUE(answer) << answer.error().message;
    EXPECT_EQ(answer.value().headline, "From the server");
    ASSERT_NE(answer.value().icon, nullptr);
    EXPECT_EQ(answer.value().icon->pixelSize().width, 48);
    ASSERT_NE(answer.value().media, nullptr);
    EXPECT_NEAR(answer.value().mediaAspectRatio, 382.0 / 200, 1e-9);
    EXPECT_EQ(answer.value().starRating, 4);

    // The source posts JSON with the unit, the format's name and a size object.
    const auto sent = nlohmann::json::parse(lastRequest);
    EXPECT_EQ(sent["unit"], "unit/1");
    EXPECT_EQ(sent["format"], "native");
    EXPECT_EQ(sent["size"]["width"], 390);
    EXPECT_FALSE(sent.contains("advertisingIdentifier"));
}

// requestBody is static, so the identifier case needs no server; a fetch carrying a value puts it
// in the body under advertisingIdentifier.
TEST_F(HttpAdSourceTest, TheIdentifierIsSentOnlyWhenTheFetchCarriesIt) {
    adsdk::AdFetch request{"unit/1", adsdk::AdFormat::banner, 390, 50,
                           "11111111-2222-4333-8444-555555555555"};
    const auto body = nlohmann::json::parse(adsdk::HttpAdSource::requestBody(request));
    EXPECT_EQ(body["advertisingIdentifier"], "11111111-2222-4333-8444-555555555555");
    EXPECT_EQ(body["format"], "banner");
    EXPECT_EQ(body["size"]["height"], 50);
}

// Two answers mean no fill: 200 with "fill": false, and 204 with an empty body. Both must give
// kind notFound, which adErrorCode maps to noFill.
TEST_F(HttpAdSourceTest, NoFillIsAnsweredAsNoFill) {
    for (const auto& [answerStatus, body] :
         {std::pair{200, std::string(R"({"fill": false})")}, std::pair{204, std::string()}}) {
        SCOPED_TRACE(answerStatus);
        serve(answerStatus, body);
        const auto answer = fetch();
        ASSERT_FALSE(answer);
        EXPECT_EQ(answer.error().kind, ErrorKind::notFound);
        EXPECT_EQ(adsdk::adErrorCode(answer.error()), adsdk::AdErrorCode::noFill);
    }
}

struct BadAnswer {
    const char* name;
    int status;
    std::string body;
    ErrorKind kind;
    const char* message;
};

// Each case is matched on its kind and on a piece of the message, so the wording around that piece
// may change without breaking the test.
TEST_F(HttpAdSourceTest, BadAnswersAreLoadFailuresThatSayWhy) {
    auto withPicture = [](const char* reference) {
        auto ad = nativeAd();
        ad["media"]["image"] = reference;
        return nlohmann::json{{"fill", true}, {"ad", ad}}.dump();
    };
    // The same ad with "id" removed, so the failure names the missing field.
    auto ad = nativeAd();
    ad.erase("id");
    const std::string withoutIdentifier = nlohmann::json{{"fill", true}, {"ad", ad}}.dump();
    const std::string full = nlohmann::json{{"fill", true}, {"ad", nativeAd()}}.dump();
    // An answer one byte over maximumAnswerBytes is tooLarge but carries the "could not be
    // reached" wording. Picture failures carry the picture's reference or the HTTP status. A
    // missing picture surfaces as the server's 404, a network failure.
    const BadAnswer cases[] = {
        {"server error", 500, "{}", ErrorKind::network, "The ad server answered HTTP 500."},
        {"not JSON", 200, "<html>busy</html>", ErrorKind::corrupt, "not an ad answer"},
        {"truncated JSON", 200, full.substr(0, full.size() / 2), ErrorKind::corrupt,
         "not an ad answer"},
        {"fill of the wrong type", 200, R"({"fill": "yes"})", ErrorKind::corrupt,
         "not an ad answer"},
        {"ad without identifier", 200, withoutIdentifier, ErrorKind::corrupt,
         "ad field \"id\" is missing"},
        {"oversized answer", 200, std::string(adsdk::HttpAdSource::maximumAnswerBytes + 1, ' '),
         ErrorKind::tooLarge, "could not be reached"},
        {"picture over the byte limit", 200, withPicture("/pictures/huge.png"), ErrorKind::tooLarge,
         "/pictures/huge.png"},
        {"picture of 100000 x 100000 pixels", 200, withPicture("/pictures/giant.png"),
         ErrorKind::tooLarge, "cannot be shown"},
        {"picture that is not one", 200, withPicture("/pictures/text.png"), ErrorKind::corrupt,
         "cannot be shown"},
        {"picture not on the server", 200, withPicture("/pictures/missing.png"), ErrorKind::network,
         "answered HTTP 404"},
    };
    // All cases share one fixture; each serve replaces the previous answer before its fetch.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        serve(c.status, c.body);
        const auto answer = fetch();
        ASSERT_FALSE(answer);
        EXPECT_EQ(answer.error().kind, c.kind) << answer.error().message;
        EXPECT_NE(answer.error().message.find(c.message), std::string::npos)
            << answer.error().message;
    }
}

// nativeAd lists only "native" among its formats, so asking for an interstitial is refused with a
// message naming the format.
TEST_F(HttpAdSourceTest, AnAdThatCannotFillTheFormatIsRefused) {
    serve(200, nlohmann::json{{"fill", true}, {"ad", nativeAd()}}.dump());
    const auto answer = fetch(adsdk::AdFormat::interstitial);
    ASSERT_FALSE(answer);
    EXPECT_EQ(answer.error().message, "The ad server's ad cannot be shown as interstitial.");
}

TEST_F(HttpAdSourceTest, ARefusedConnectionIsANetworkFailure) {
    // Nothing is expected to listen on loopback port 1. The message starts with a fixed prefix,
    // followed by the transport's reason.
    const auto answer = fetch(adsdk::AdFormat::native, "http://127.0.0.1:1/v1/ads");
    ASSERT_FALSE(answer);
    EXPECT_EQ(answer.error().kind, ErrorKind::network);
    EXPECT_TRUE(answer.error().message.starts_with("The ad server could not be reached: "));
}

// The source's 5-second timeout runs on the manual clock. At 4.9 s there is still no answer; at
// 5.0 s the completion fires with timedOut while the server is still holding the request.
TEST_F(HttpAdSourceTest, ASlowAnswerTimesOutOnTheClock) {
    {
        std::lock_guard lock(mutex);
        stall = true;
        // Set directly under the lock rather than through serve, because stall must change in the
        // same step.
        answer = nlohmann::json{{"fill", true}, {"ad", nativeAd()}}.dump();
    }
    adsdk::HttpAdSource source({server.url("/v1/ads"), 5});
    adsdktest::AnswerCatcher catcher;
    source.fetch({"unit/1", adsdk::AdFormat::native, 390, 844, std::nullopt}, catcher.completion());
    clock.advance(4.9);
    EXPECT_FALSE(catcher.answer.has_value());
    clock.advance(0.1);
    ASSERT_TRUE(catcher.answer.has_value());
    ASSERT_FALSE(*catcher.answer);
    EXPECT_EQ(catcher.answer->error().kind, ErrorKind::timedOut);
    EXPECT_EQ(catcher.answer->error().message, "The ad request timed out.");
    // Frees the blocked handler thread. The fixture's member order still stops the server before
    // the fields its route touches are destroyed.
    server.release();
}

// A relative reference resolves against the endpoint's folder, and a rooted one against the host.
// An absolute URL passes through unchanged, and a bare host gets a "/" before the reference.
TEST_F(HttpAdSourceTest, PictureReferencesResolveAgainstTheServer) {
    const struct {
        const char* server;
        const char* reference;
        const char* url;
    } cases[] = {
        {"http://ads.test/v1/ads", "pictures/a.png", "http://ads.test/v1/pictures/a.png"},
        {"http://ads.test/v1/ads", "/pictures/a.png", "http://ads.test/pictures/a.png"},
        {"http://ads.test/v1/ads", "https://cdn.test/a.png", "https://cdn.test/a.png"},
        {"http://ads.test", "a.png", "http://ads.test/a.png"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(adsdk::HttpAdSource::resolvePictureUrl(c.server, c.reference), c.url)
            << c.server << " + " << c.reference;
}

} // namespace
