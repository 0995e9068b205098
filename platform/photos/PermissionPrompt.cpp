/*
 * Implements the scripted prompt and the process-wide slot that holds the current prompt.
 * permissionPrompt() builds the default lazily under promptMutex, on the first call or after
 * setPermissionPrompt(nullptr), and only then reads the policy variable. A policy that fails to
 * parse is printed and replaced by an all-authorized prompt. ScriptedPermissionPrompt keeps one
 * answer and one counter per PermissionKind, indexed by the enum's value, behind its own mutex.
 * ask() updates and reads them under that lock and calls the handler only after releasing it.
 */
#include "platform/photos/PermissionPrompt.h"

#include "platform/foundation/Console.h"

#include <cstdlib>
#include <string>

namespace photos {

namespace {

constexpr const char* policyVariable = "VELMORA_PERMISSION_POLICY";

// PermissionKind's values 0 and 1 index arrays of permissionKindCount entries directly.
std::size_t indexOf(PermissionKind kind) {
    return static_cast<std::size_t>(kind);
}

// Matching is exact and case-sensitive, so "Camera" gives nullopt.
std::optional<PermissionKind> permissionKindNamed(std::string_view name) {
    for (const auto kind : {PermissionKind::photoLibrary, PermissionKind::camera}) {
        if (permissionKindName(kind) == name)
            return kind;
    }
    return std::nullopt;
}

// Only spaces and tabs are stripped: " camera\t" becomes "camera", and text that is all blanks
// becomes empty.
std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// notDetermined names a real status but is refused, because an answer must settle the question;
// names that are not statuses are refused too.
foundation::Result<AuthorizationStatus> answerNamed(std::string_view name) {
    const auto status = authorizationStatusNamed(name);
    if (!status || *status == AuthorizationStatus::notDetermined)
        return foundation::Error{"\"" + std::string(name) +
                                 "\" is not an answer (authorized, limited, denied, restricted)"};
    return *status;
}

std::shared_ptr<PermissionPrompt> defaultPrompt() {
    const char* policy = std::getenv(policyVariable);
    // An unset or empty variable gives the all-authorized prompt without parsing anything.
    if (!policy || !*policy)
        return std::make_shared<ScriptedPermissionPrompt>();
    auto scripted = ScriptedPermissionPrompt::fromPolicy(policy);
    if (scripted)
        return scripted.value();
    foundation::consolePrint(std::string("Permissions: ") + policyVariable +
                             " ignored: " + scripted.error().message);
    return std::make_shared<ScriptedPermissionPrompt>();
}

// Guarded by promptMutex; empty until permissionPrompt() first fills it, and again after nullptr
// is installed.
std::mutex promptMutex;
std::shared_ptr<PermissionPrompt> installedPrompt;

} // namespace

std::string_view permissionKindName(PermissionKind kind) {
    // Any kind other than camera is named "photoLibrary".
    return kind == PermissionKind::camera ? "camera" : "photoLibrary";
}

ScriptedPermissionPrompt::ScriptedPermissionPrompt(AuthorizationStatus answer) {
    m_answers.fill(answer);
}

foundation::Result<std::shared_ptr<ScriptedPermissionPrompt>>
ScriptedPermissionPrompt::fromPolicy(std::string_view policy) {
    auto prompt = std::make_shared<ScriptedPermissionPrompt>();
    // Without any '=' the whole policy is one answer: "denied" fills both kinds.
    if (policy.find('=') == std::string_view::npos) {
        auto answer = answerNamed(trimmed(policy));
        if (!answer)
            return answer.error();
        prompt->m_answers.fill(answer.value());
        return prompt;
    }
    // Each pass takes the text up to the next comma: "photoLibrary=limited, camera=denied" gives
    // two parts. A trailing comma leaves an empty rest and ends the loop, but an empty middle part
    // ("a=b,,c=d") has no '=' and fails.
    while (!policy.empty()) {
        const auto comma = policy.find(',');
        const auto part = trimmed(policy.substr(0, comma));
        // With no comma left, the whole rest was this part and the policy becomes empty.
        policy = comma == std::string_view::npos ? std::string_view{} : policy.substr(comma + 1);
        const auto equals = part.find('=');
        if (equals == std::string_view::npos)
            return foundation::Error{"\"" + std::string(part) + "\" is not kind=answer"};
        const auto kindName = trimmed(part.substr(0, equals));
        const auto kind = permissionKindNamed(kindName);
        if (!kind)
            return foundation::Error{"\"" + std::string(kindName) +
                                     "\" is not a permission (photoLibrary, camera)"};
        auto answer = answerNamed(trimmed(part.substr(equals + 1)));
        if (!answer)
            return answer.error();
        // A kind named twice keeps its last answer; kinds never named keep authorized from the
        // default constructor.
        prompt->setAnswer(*kind, answer.value());
    }
    return prompt;
}

void ScriptedPermissionPrompt::setAnswer(PermissionKind kind, AuthorizationStatus answer) {
    std::lock_guard lock(m_mutex);
    m_answers[indexOf(kind)] = answer;
}

AuthorizationStatus ScriptedPermissionPrompt::answer(PermissionKind kind) const {
    std::lock_guard lock(m_mutex);
    return m_answers[indexOf(kind)];
}

int ScriptedPermissionPrompt::timesAsked(PermissionKind kind) const {
    std::lock_guard lock(m_mutex);
    return m_timesAsked[indexOf(kind)];
}

void ScriptedPermissionPrompt::ask(PermissionKind kind,
                                   std::function<void(AuthorizationStatus)> answer) {
    AuthorizationStatus chosen;
    {
        std::lock_guard lock(m_mutex);
        ++m_timesAsked[indexOf(kind)];
        chosen = m_answers[indexOf(kind)];
    }
    // The handler runs synchronously on the asking thread, after the lock is released.
    answer(chosen);
}

std::shared_ptr<PermissionPrompt> permissionPrompt() {
    std::lock_guard lock(promptMutex);
    if (!installedPrompt)
        installedPrompt = defaultPrompt();
    return installedPrompt;
}

// After nullptr, the next permissionPrompt() rebuilds the default and reads the environment
// variable again.
void setPermissionPrompt(std::shared_ptr<PermissionPrompt> prompt) {
    std::lock_guard lock(promptMutex);
    installedPrompt = std::move(prompt);
}

} // namespace photos
