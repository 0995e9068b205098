/*
 * Tests the tracking permission request made on the home screen. Each test installs a scripted
 * prompt and removes it afterwards; requestPermission asks once, and each call logs an "** IDFA: "
 * line read back from the console. The identifier goes with ad fetches only once tracking is
 * authorized. appear runs the main loop until the status leaves notDetermined.
 */
#include "ads/AdmodTrackingPermission.h"
#include "platform/tracking/AdvertisingIdentifier.h"
#include "platform/tracking/TrackingAuthorization.h"
#include "tests/ads/AdsTestSupport.h"

#include <regex>

namespace {

using tracking::TrackingAuthorizationStatus;

struct TrackingPermissionTest : adstest::AdsFixture {
    std::shared_ptr<tracking::ScriptedTrackingPrompt> prompt =
        std::make_shared<tracking::ScriptedTrackingPrompt>();
    TrackingPermissionTest() { tracking::setTrackingPrompt(prompt); }
    // Cleared so later tests do not ask this prompt.
    ~TrackingPermissionTest() override { tracking::setTrackingPrompt(nullptr); }

    // The home screen appears and asks; the answer is remembered at once.
    void appear() {
        AdmodTrackingPermission::requestPermission();
        dispatch::RunLoop::main().runUntil([&] {
            return tracking::trackingAuthorizationStatus() !=
                   TrackingAuthorizationStatus::notDetermined;
        });
    }
    // The answer reaches the main queue through a system queue: give it a moment.
    static void letTheAnswerArrive() {
        // Twenty turns of 0.005 seconds, about 0.1 seconds of main-loop running with a condition
        // that never holds, so queued blocks get to run.
        for (int turn = 0; turn < 20; ++turn)
            dispatch::RunLoop::main().runUntil([] { return false; }, 0.005);
    }
    std::vector<std::string> identifierLines() const {
        std::vector<std::string> found;
        for (const auto& line : console.lines()) {
            if (line.starts_with("** IDFA: "))
                found.push_back(line);
        }
        return found;
    }
};

TEST_F(TrackingPermissionTest, ThePromptIsAskedOnceAndEveryAppearanceLogsTheIdentifier) {
    appear();
    // The second appearance does not ask again but logs again, with the same identifier.
    dispatch::RunLoop::main().runUntil([&] { return identifierLines().size() == 1; });
    appear();
    dispatch::RunLoop::main().runUntil([&] { return identifierLines().size() == 2; });
    EXPECT_EQ(prompt->timesAsked(), 1);
    const auto lines = identifierLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], lines[1]);
    // An uppercase UUID with version digit 4 and variant digit 8 to B.
    EXPECT_TRUE(std::regex_match(
        lines[0], std::regex("\\*\\* IDFA: [0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-"
                             "[0-9A-F]{12}")));
    EXPECT_EQ(lines[0], "** IDFA: " + tracking::advertisingIdentifier());
}

TEST_F(TrackingPermissionTest, RefusedTrackingLogsNothing) {
    for (const auto answer :
         {TrackingAuthorizationStatus::denied, TrackingAuthorizationStatus::restricted}) {
        // Status reset each round so the prompt is asked for each answer.
        tracking::setTrackingAuthorizationStatus(TrackingAuthorizationStatus::notDetermined);
        prompt->setAnswer(answer);
        appear();
        letTheAnswerArrive();
        EXPECT_EQ(tracking::trackingAuthorizationStatus(), answer);
        EXPECT_TRUE(identifierLines().empty());
        // A refused answer leaves the zero identifier.
        EXPECT_EQ(tracking::advertisingIdentifier(), tracking::zeroAdvertisingIdentifier());
    }
}

TEST_F(TrackingPermissionTest, OlderSystemsLogTheIdentifierWithoutAsking) {
    const auto version = foundation::Device::systemVersion();
    foundation::Device::setSystemVersion("14.4");
    AdmodTrackingPermission::requestPermission();
    // Restored before the expectations, so a failed one does not leave the older version set.
    foundation::Device::setSystemVersion(version);
    EXPECT_EQ(prompt->timesAsked(), 0);
    // On this path the line is logged at once, without running the loop, and carries the zero
    // identifier.
    EXPECT_EQ(identifierLines(),
              std::vector<std::string>{"** IDFA: " + tracking::zeroAdvertisingIdentifier()});
}

TEST_F(TrackingPermissionTest, TheIdentifierTravelsWithAdRequestsOnlyWhenAuthorized) {
    prompt->setAnswer(TrackingAuthorizationStatus::denied);
    appear();
    letTheAnswerArrive();
    launch();
    ASSERT_FALSE(source->fetches.empty());
    // Denied tracking sends no identifier with the fetch.
    EXPECT_EQ(source->fetches.back().advertisingIdentifier, std::nullopt);

    tracking::setTrackingAuthorizationStatus(TrackingAuthorizationStatus::authorized);
    // The loaded ad is dropped so the second launch fetches again.
    AdsInterstitial::shared()->interstitial.reset();
    launch();
    EXPECT_EQ(source->fetches.back().advertisingIdentifier, tracking::advertisingIdentifier());
}

} // namespace
