// Camera access: remembered answers, the prompt, and where answers arrive.
#include "platform/dispatch/Queue.h"
#include "platform/media/CameraAuthorization.h"
#include "platform/photos/PermissionPrompt.h"
#include "platform/photos/Permissions.h"
#include "tests/support/ScopedHome.h"

#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <optional>

namespace media {
namespace {

// The defaults, not granted and on the main thread, are what a timeout returns, so a missing reply
// also fails the onMainThread expectations.
struct Reply {
    bool granted = false;
    bool onMainThread = true;
};

// Blocks for up to 30 seconds until the handler stores its reply, then returns that reply.
Reply requestCamera() {
    std::mutex mutex;
    std::condition_variable arrived;
    std::optional<Reply> reply;
    requestAccess(MediaType::video, [&](bool granted) {
        std::lock_guard lock(mutex);
        // Records whether the answer arrived on the main thread; every test here expects it not
        // to.
        reply = Reply{granted, dispatch::isMainThread()};
        arrived.notify_all();
    });
    std::unique_lock lock(mutex);
    EXPECT_TRUE(
        arrived.wait_for(lock, std::chrono::seconds(30), [&] { return reply.has_value(); }));
    return reply.value_or(Reply{});
}

class CameraAuthorizationTest : public ::testing::Test {
protected:
    // Installs the scripted prompt before each test, and TearDown removes it so it does not carry
    // over into later tests.
    void SetUp() override { photos::setPermissionPrompt(prompt); }
    void TearDown() override { photos::setPermissionPrompt(nullptr); }

    // Each test gets its own ScopedHome and scripted prompt, since both are fixture members.
    foundation::testing::ScopedHome home;
    std::shared_ptr<photos::ScriptedPermissionPrompt> prompt =
        std::make_shared<photos::ScriptedPermissionPrompt>();
};

// answer is what the prompt replies, granted is what the callback must receive, and remembered is
// the status reported afterwards.
struct PromptCase {
    const char* name;
    photos::AuthorizationStatus answer;
    bool granted;
    AuthorizationStatus remembered;
};

class CameraPromptTest : public CameraAuthorizationTest,
                         public ::testing::WithParamInterface<PromptCase> {};

TEST_P(CameraPromptTest, FirstRequestAsksOnceAndRemembersTheAnswer) {
    const auto& param = GetParam();
    EXPECT_EQ(authorizationStatus(MediaType::video), AuthorizationStatus::notDetermined);
    prompt->setAnswer(photos::PermissionKind::camera, param.answer);

    const auto first = requestCamera();
    EXPECT_EQ(first.granted, param.granted);
    EXPECT_FALSE(first.onMainThread);
    EXPECT_EQ(authorizationStatus(MediaType::video), param.remembered);

    // The second request must be answered from the remembered status: timesAsked stays at 1.
    const auto second = requestCamera();
    EXPECT_EQ(second.granted, param.granted);
    EXPECT_EQ(prompt->timesAsked(photos::PermissionKind::camera), 1);
    // The photo library's access is a separate question.
    EXPECT_EQ(photos::rememberedPermission(photos::PermissionKind::photoLibrary),
              photos::AuthorizationStatus::notDetermined);
}

using P = photos::AuthorizationStatus;
// Example from these cases: the prompt answers limited, the callback receives true and the
// remembered status is authorized.
INSTANTIATE_TEST_SUITE_P(
    Answers, CameraPromptTest,
    ::testing::Values(
        PromptCase{"authorized", P::authorized, true, AuthorizationStatus::authorized},
        // The camera knows no limited access: the answer grants it.
        PromptCase{"limited", P::limited, true, AuthorizationStatus::authorized},
        PromptCase{"denied", P::denied, false, AuthorizationStatus::denied},
        PromptCase{"restricted", P::restricted, false, AuthorizationStatus::restricted}),
    [](const auto& info) { return std::string(info.param.name); });

class CameraSettingsTest : public CameraAuthorizationTest,
                           public ::testing::WithParamInterface<AuthorizationStatus> {};

TEST_P(CameraSettingsTest, ADecidedStatusIsAnsweredWithoutAPrompt) {
    // Setting the status in advance means requestCamera must answer without prompting, granting
    // only when the status is authorized.
    setAuthorizationStatus(MediaType::video, GetParam());
    EXPECT_EQ(authorizationStatus(MediaType::video), GetParam());
    const auto reply = requestCamera();
    EXPECT_EQ(reply.granted, GetParam() == AuthorizationStatus::authorized);
    EXPECT_FALSE(reply.onMainThread);
    EXPECT_EQ(prompt->timesAsked(photos::PermissionKind::camera), 0);
}

INSTANTIATE_TEST_SUITE_P(Statuses, CameraSettingsTest,
                         ::testing::Values(AuthorizationStatus::authorized,
                                           AuthorizationStatus::denied,
                                           AuthorizationStatus::restricted),
                         [](const auto& info) -> std::string {
                             // The switch names every status, but notDetermined is never among the
                             // test values; it falls through to the final return.
                             switch (info.param) {
                             case AuthorizationStatus::authorized:
                                 return "authorized";
                             case AuthorizationStatus::denied:
                                 return "denied";
                             case AuthorizationStatus::restricted:
                                 return "restricted";
                             case AuthorizationStatus::notDetermined:
                                 break;
                             }
                             return "notDetermined";
                         });

} // namespace
} // namespace media
