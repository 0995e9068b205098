// Photo-library access: the remembered status, the prompt and its policies.
#include "PhotosTestSupport.h"
#include "platform/dispatch/Queue.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/DataFiles.h"
#include "platform/photos/Permissions.h"
#include "tests/support/CaseNames.h"

#include <cstdlib>
#include <fstream>

namespace photos::testing {
namespace {

// What one request's callback saw: the status it was given, and whether it ran on the main thread.
struct Reply {
    AuthorizationStatus status = AuthorizationStatus::notDetermined;
    bool onMainThread = true;
};

// Blocks until the callback sets the reply. The callback may run on another thread, so the reply
// crosses threads through the Arrival.
Reply requestLibraryAccess() {
    Arrival<Reply> reply;
    PhotoLibrary::requestAuthorization([&](AuthorizationStatus status) {
        reply.set({status, dispatch::isMainThread()});
    });
    return reply.wait();
}

class AuthorizationTest : public PhotosTest {};

// In a fresh fixture the status starts as notDetermined and the prompt has not been asked.
TEST_F(AuthorizationTest, NothingIsDeterminedBeforeTheFirstRequest) {
    EXPECT_EQ(PhotoLibrary::authorizationStatus(), AuthorizationStatus::notDetermined);
    EXPECT_EQ(prompt->timesAsked(PermissionKind::photoLibrary), 0);
}

class PromptAnswerTest : public PhotosTest,
                         public ::testing::WithParamInterface<AuthorizationStatus> {};

// Runs once for each of the four answers a prompt can give.
TEST_P(PromptAnswerTest, TheAnswerIsDeliveredOffTheMainQueueAndRemembered) {
    prompt->setAnswer(PermissionKind::photoLibrary, GetParam());
    const auto first = requestLibraryAccess();
    EXPECT_EQ(first.status, GetParam());
    EXPECT_FALSE(first.onMainThread);
    EXPECT_EQ(PhotoLibrary::authorizationStatus(), GetParam());

    // Asked once: a later request answers from memory, whatever the prompt would say.
    prompt->setAnswer(PermissionKind::photoLibrary, AuthorizationStatus::denied);
    const auto second = requestLibraryAccess();
    EXPECT_EQ(second.status, GetParam());
    EXPECT_FALSE(second.onMainThread);
    // Two requests, but exactly one prompt.
    EXPECT_EQ(prompt->timesAsked(PermissionKind::photoLibrary), 1);

    // Remembered in the home, as a new run reads it.
    auto file = foundation::readFile(permissionsFile());
    ASSERT_TRUE(file.ok());
    // The remembered status must appear by name in the permissions file.
    EXPECT_NE(file.value().asStringView().find(authorizationStatusName(GetParam())),
              std::string_view::npos);
    // The camera was not asked about.
    EXPECT_EQ(rememberedPermission(PermissionKind::camera), AuthorizationStatus::notDetermined);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, PromptAnswerTest,
    ::testing::Values(AuthorizationStatus::authorized, AuthorizationStatus::limited,
                      AuthorizationStatus::denied, AuthorizationStatus::restricted),
    [](const auto& info) { return std::string(authorizationStatusName(info.param)); });

// Only authorized and limited grant access; the three other statuses do not.
TEST(AuthorizationStatusTest, FullAndLimitedAccessGrantAccessAndNothingElseDoes) {
    const struct {
        AuthorizationStatus status;
        bool grants;
    } cases[] = {{AuthorizationStatus::authorized, true},
                 {AuthorizationStatus::limited, true},
                 {AuthorizationStatus::notDetermined, false},
                 {AuthorizationStatus::denied, false},
                 {AuthorizationStatus::restricted, false}};
    for (const auto& c : cases)
        EXPECT_EQ(grantsAccess(c.status), c.grants) << authorizationStatusName(c.status);
}

TEST_F(AuthorizationTest, TheSettingsPageChangesTheStatusWithoutAPrompt) {
    // Stands for a change made on the settings page. A later request answers from it and asks the
    // prompt zero times.
    PhotoLibrary::setAuthorizationStatus(AuthorizationStatus::limited);
    EXPECT_EQ(PhotoLibrary::authorizationStatus(), AuthorizationStatus::limited);
    EXPECT_EQ(requestLibraryAccess().status, AuthorizationStatus::limited);
    EXPECT_EQ(prompt->timesAsked(PermissionKind::photoLibrary), 0);
}

// A prompt that waits for the test to answer, as a person would.
class HeldPrompt : public PermissionPrompt {
public:
    // Keeps the answer instead of calling it, so the test decides when the person replies. The
    // count and the stored function are guarded because requests can reach the prompt from other
    // threads.
    void ask(PermissionKind, std::function<void(AuthorizationStatus)> answer) override {
        std::lock_guard lock(mutex);
        ++times;
        pending = std::move(answer);
    }
    std::mutex mutex;
    int times = 0;
    std::function<void(AuthorizationStatus)> pending;
};

// Two requests are made while the first prompt is still pending. The prompt is asked once, and
// that one answer must resolve both callbacks.
TEST_F(AuthorizationTest, RequestsWhileThePromptIsShowingShareItsAnswer) {
    auto held = std::make_shared<HeldPrompt>();
    setPermissionPrompt(held);
    Arrival<AuthorizationStatus> first, second;
    PhotoLibrary::requestAuthorization([&](auto status) { first.set(status); });
    PhotoLibrary::requestAuthorization([&](auto status) { second.set(status); });
    std::function<void(AuthorizationStatus)> answer;
    {
        std::lock_guard lock(held->mutex);
        EXPECT_EQ(held->times, 1);
        answer = std::move(held->pending);
    }
    // Guards against calling an empty function if the prompt was never asked.
    ASSERT_TRUE(answer);
    answer(AuthorizationStatus::authorized);
    EXPECT_EQ(first.wait(), AuthorizationStatus::authorized);
    EXPECT_EQ(second.wait(), AuthorizationStatus::authorized);
}

// A file that is not JSON reads as notDetermined and writes a line to the console. The next
// request asks the prompt, and its answer, authorized, replaces the broken file.
TEST_F(AuthorizationTest, AnUnreadableMemoryCountsAsNotDetermined) {
    std::ofstream(permissionsFile()) << "{ not json";
    foundation::ConsoleCapture console;
    EXPECT_EQ(PhotoLibrary::authorizationStatus(), AuthorizationStatus::notDetermined);
    EXPECT_FALSE(console.lines().empty());
    EXPECT_EQ(requestLibraryAccess().status, AuthorizationStatus::authorized);
    EXPECT_EQ(PhotoLibrary::authorizationStatus(), AuthorizationStatus::authorized);
}

struct PolicyCase {
    const char* policy;
    std::optional<AuthorizationStatus> photoLibrary; // absent: the policy is refused
    // The camera answer defaults to authorized when a case leaves it out.
    AuthorizationStatus camera = AuthorizationStatus::authorized;
};

class PolicyTest : public ::testing::TestWithParam<PolicyCase> {};

TEST_P(PolicyTest, PolicyTextSetsTheAnswers) {
    const auto& param = GetParam();
    const auto prompt = ScriptedPermissionPrompt::fromPolicy(param.policy);
    // The prompt must be built exactly when the case expects an answer. The error message is
    // printed only if that check fails.
    ASSERT_EQ(prompt.ok(), param.photoLibrary.has_value())
        << (prompt.ok() ? "" : prompt.error().message);
    if (!prompt.ok())
        return;
    EXPECT_EQ(prompt.value()->answer(PermissionKind::photoLibrary), *param.photoLibrary);
    EXPECT_EQ(prompt.value()->answer(PermissionKind::camera), param.camera);
}

using S = AuthorizationStatus;
// A lone status, even with spaces around it, sets both kinds, and pairs set only the kinds they
// name. A word that is not a status, notDetermined, an unknown kind, an unknown status and a kind
// without a value are all refused.
INSTANTIATE_TEST_SUITE_P(
    Policies, PolicyTest,
    ::testing::Values(PolicyCase{"denied", S::denied, S::denied},
                      PolicyCase{" limited ", S::limited, S::limited},
                      PolicyCase{"photoLibrary=limited,camera=denied", S::limited, S::denied},
                      PolicyCase{"camera = restricted", S::authorized, S::restricted},
                      PolicyCase{"sometimes", std::nullopt},
                      PolicyCase{"notDetermined", std::nullopt},
                      PolicyCase{"printer=authorized", std::nullopt},
                      PolicyCase{"camera=maybe", std::nullopt}, PolicyCase{"camera", std::nullopt}),
    testsupport::namedByText([](const PolicyCase& c) { return c.policy; }));

TEST_F(AuthorizationTest, TheDefaultPromptReadsItsPolicyFromTheEnvironment) {
    // Passing nullptr selects the default prompt, which reads this variable. The variable is unset
    // before checking, so a failed expectation cannot leave it set for later tests.
    setenv("VELMORA_PERMISSION_POLICY", "photoLibrary=denied", 1);
    setPermissionPrompt(nullptr);
    const auto status = requestLibraryAccess().status;
    unsetenv("VELMORA_PERMISSION_POLICY");
    EXPECT_EQ(status, AuthorizationStatus::denied);
}

TEST_F(AuthorizationTest, AnUnreadablePolicyIsReportedAndAnswersAuthorized) {
    setenv("VELMORA_PERMISSION_POLICY", "perhaps", 1);
    setPermissionPrompt(nullptr);
    foundation::ConsoleCapture console;
    const auto status = requestLibraryAccess().status;
    unsetenv("VELMORA_PERMISSION_POLICY");
    EXPECT_EQ(status, AuthorizationStatus::authorized);
    // The unreadable text is reported in exactly one console line, which quotes it, and the
    // request still answers authorized.
    ASSERT_EQ(console.lines().size(), 1u);
    EXPECT_NE(console.lines()[0].find("perhaps"), std::string::npos);
}

} // namespace
} // namespace photos::testing
