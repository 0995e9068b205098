// Tracking authorisation: asked once and remembered, the scripted policy, and
// the advertising identifier that exists only while tracking is allowed.
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/DataFiles.h"
#include "platform/tracking/AdvertisingIdentifier.h"
#include "platform/tracking/TrackingAuthorization.h"
#include "tests/support/ScopedHome.h"

#include <atomic>
#include <gtest/gtest.h>

namespace {

using tracking::TrackingAuthorizationStatus;

// Each test gets its own ScopedHome and a scripted prompt that answers denied until a test changes
// its answer. The constructor installs the prompt and the destructor removes it, so no later test
// sees this one. Members are built in order, so home exists before the prompt is installed and
// outlives its removal.
struct TrackingTest : ::testing::Test {
    foundation::testing::ScopedHome home;
    std::shared_ptr<tracking::ScriptedTrackingPrompt> prompt =
        std::make_shared<tracking::ScriptedTrackingPrompt>(TrackingAuthorizationStatus::denied);
    TrackingTest() { tracking::setTrackingPrompt(prompt); }
    ~TrackingTest() override { tracking::setTrackingPrompt(nullptr); }

    // Starts a request, then spins the main run loop until the completion handler has stored a
    // status. answered holds -1 until then, so runUntil stops only once a status has arrived. This
    // relies on every status converting to a non-negative int.
    TrackingAuthorizationStatus request() {
        std::atomic<int> answered{-1};
        tracking::requestTrackingAuthorization(
            [&](TrackingAuthorizationStatus status) { answered = static_cast<int>(status); });
        dispatch::RunLoop::main().runUntil([&] { return answered >= 0; });
        return static_cast<TrackingAuthorizationStatus>(answered.load());
    }
};

// The first answer, denied, is kept: the second request still returns denied even though the
// prompt would now say authorized. timesAsked stays at 1, and the answer is written to
// trackingAuthorizationFile.
TEST_F(TrackingTest, ThePromptShowsOnceAndTheAnswerIsRemembered) {
    EXPECT_EQ(tracking::trackingAuthorizationStatus(), TrackingAuthorizationStatus::notDetermined);
    EXPECT_EQ(request(), TrackingAuthorizationStatus::denied);
    prompt->setAnswer(TrackingAuthorizationStatus::authorized);
    EXPECT_EQ(request(), TrackingAuthorizationStatus::denied);
    EXPECT_EQ(prompt->timesAsked(), 1);
    EXPECT_TRUE(std::filesystem::exists(tracking::trackingAuthorizationFile()));

    // The Settings page changes it; the prompt stays away.
    tracking::setTrackingAuthorizationStatus(TrackingAuthorizationStatus::authorized);
    // A status set directly is returned by later requests without asking the prompt again.
    EXPECT_EQ(request(), TrackingAuthorizationStatus::authorized);
    EXPECT_EQ(prompt->timesAsked(), 1);
}

// The stored file holds JSON cut off before its closing brace. Reading the status must fall back
// to notDetermined and print exactly one console line containing "cannot be read".
TEST_F(TrackingTest, ADamagedFileCountsAsNotAskedAndIsReported) {
    ASSERT_TRUE(foundation::writeAtomically(tracking::trackingAuthorizationFile(),
                                            foundation::Data::fromString("{\"status\": 12")));
    foundation::ConsoleCapture console;
    EXPECT_EQ(tracking::trackingAuthorizationStatus(), TrackingAuthorizationStatus::notDetermined);
    ASSERT_EQ(console.lines().size(), 1u);
    EXPECT_NE(console.lines()[0].find("cannot be read"), std::string::npos);
}

// Only authorized, denied and restricted build a prompt, and " denied " shows that surrounding
// spaces are accepted. notDetermined and an unknown word are rejected, so ok() is false for them.
TEST_F(TrackingTest, PoliciesReadOneAnswer) {
    const struct {
        const char* policy;
        std::optional<TrackingAuthorizationStatus> answer;
    } cases[] = {{"authorized", TrackingAuthorizationStatus::authorized},
                 {" denied ", TrackingAuthorizationStatus::denied},
                 {"restricted", TrackingAuthorizationStatus::restricted},
                 {"notDetermined", std::nullopt},
                 {"maybe", std::nullopt},
                 {"", std::nullopt}};
    for (const auto& c : cases) {
        const auto prompt = tracking::ScriptedTrackingPrompt::fromPolicy(c.policy);
        EXPECT_EQ(prompt.ok(), c.answer.has_value()) << c.policy;
        // A rejected policy has no prompt to ask, so the loop moves on once ok() has been checked.
        if (!prompt || !c.answer)
            continue;
        std::optional<TrackingAuthorizationStatus> given;
        // given is checked right after ask with no run loop spin, so the scripted prompt must
        // answer before ask returns.
        prompt.value()->ask([&](TrackingAuthorizationStatus status) { given = status; });
        EXPECT_EQ(given, c.answer) << c.policy;
    }
}

// The zero identifier comes back while the status is notDetermined or denied. Once authorized, the
// identifier is a 36-character string and repeated reads agree. It comes back unchanged after a
// denial and a second authorization.
TEST_F(TrackingTest, TheIdentifierIsZerosUnlessAuthorizedAndStaysTheSame) {
    EXPECT_EQ(tracking::advertisingIdentifier(), "00000000-0000-0000-0000-000000000000");
    tracking::setTrackingAuthorizationStatus(TrackingAuthorizationStatus::authorized);
    const auto identifier = tracking::advertisingIdentifier();
    EXPECT_NE(identifier, tracking::zeroAdvertisingIdentifier());
    EXPECT_EQ(identifier.size(), 36u);
    EXPECT_EQ(tracking::advertisingIdentifier(), identifier);
    tracking::setTrackingAuthorizationStatus(TrackingAuthorizationStatus::denied);
    EXPECT_EQ(tracking::advertisingIdentifier(), tracking::zeroAdvertisingIdentifier());
    tracking::setTrackingAuthorizationStatus(TrackingAuthorizationStatus::authorized);
    EXPECT_EQ(tracking::advertisingIdentifier(), identifier);
}

} // namespace
