/*
 * Keeps each kind's answer in a JSON object on disk, keyed by permissionKindName and valued by
 * authorizationStatusName, and routes requests through the current PermissionPrompt. Every read
 * and write runs under permissionsMutex and rereads the file, so nothing is cached and a change to
 * the file shows at the next call. requestPermission answers from the file, or else queues the
 * handler in waiting. Only the first handler queued for a kind triggers ask(); the settled answer
 * is stored and then posted through deliver to every handler queued in the meantime.
 */
#include "platform/photos/Permissions.h"

#include "platform/dispatch/Queue.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/DataFiles.h"
#include "platform/foundation/Home.h"
#include "platform/foundation/JsonReading.h"

#include <mutex>
#include <string>
#include <vector>

namespace photos {

namespace {

// Passed to readJsonFile as the largest file it will read.
constexpr std::size_t maximumFileBytes = 64 * 1024;

// Guards the file's read-modify-write and the waiting requests.
std::mutex permissionsMutex;
// One list per kind, indexed by the enum's value; a non-empty list means a prompt for that kind is
// in progress.
std::array<std::vector<std::function<void(AuthorizationStatus)>>, permissionKindCount> waiting;

// A missing file is the normal nothing-remembered state and prints nothing. A file that fails to
// read, or does not hold a JSON object, is reported and read as empty.
foundation::Json readRemembered() {
    const auto file = permissionsFile();
    std::error_code ignored;
    if (!std::filesystem::exists(file, ignored))
        return foundation::Json::object();
    if (auto json = foundation::readJsonFile(file, {.maxBytes = maximumFileBytes});
        json && json.value().is_object())
        return std::move(json).value();
    foundation::consolePrint("Permissions: " + file.string() +
                             " cannot be read; every access counts as not determined");
    return foundation::Json::object();
}

// The caller must hold permissionsMutex. A missing key, a non-string value or an unknown status
// name all read as notDetermined.
AuthorizationStatus rememberedLocked(PermissionKind kind) {
    const auto json = readRemembered();
    const auto entry = json.find(std::string(permissionKindName(kind)));
    if (entry == json.end() || !entry->is_string())
        return AuthorizationStatus::notDetermined;
    return authorizationStatusNamed(entry->get<std::string>())
        .value_or(AuthorizationStatus::notDetermined);
}

// Rereads the file and sets one key, so other kinds keep their answers. If the file could not be
// read, it is replaced by one holding only this key. A failed write is only printed.
void rememberLocked(PermissionKind kind, AuthorizationStatus status) {
    auto json = readRemembered();
    json[std::string(permissionKindName(kind))] = std::string(authorizationStatusName(status));
    const auto written = foundation::writeAtomically(
        permissionsFile(), foundation::Data::fromString(foundation::printJson(json, 2) + "\n"));
    if (!written)
        foundation::consolePrint("Permissions: cannot remember the " +
                                 std::string(permissionKindName(kind)) +
                                 " answer: " + written.error().message);
}

// What a prompt's answer means for a kind: a prompt always settles the question,
// and only the photo library knows limited access.
AuthorizationStatus settledAnswer(PermissionKind kind, AuthorizationStatus answer) {
    // A prompt that returns notDetermined is stored as denied, so it is not asked again.
    if (answer == AuthorizationStatus::notDetermined)
        return AuthorizationStatus::denied;
    // For the camera, limited becomes authorized.
    if (answer == AuthorizationStatus::limited && kind != PermissionKind::photoLibrary)
        return AuthorizationStatus::authorized;
    return answer;
}

// Posts even remembered statuses to a userInitiated global queue, so a handler never runs inside
// the caller's call.
void deliver(std::function<void(AuthorizationStatus)> handler, AuthorizationStatus status) {
    dispatch::globalQueue(dispatch::QoS::userInitiated)
        .async([handler = std::move(handler), status] { handler(status); });
}

} // namespace

std::filesystem::path permissionsFile() {
    return foundation::homeSubdirectory("Library") / "Permissions.json";
}

AuthorizationStatus rememberedPermission(PermissionKind kind) {
    std::lock_guard lock(permissionsMutex);
    return rememberedLocked(kind);
}

void rememberPermission(PermissionKind kind, AuthorizationStatus status) {
    std::lock_guard lock(permissionsMutex);
    rememberLocked(kind, status);
}

void requestPermission(PermissionKind kind, std::function<void(AuthorizationStatus)> handler) {
    {
        std::lock_guard lock(permissionsMutex);
        const auto status = rememberedLocked(kind);
        // A settled status is answered at once, without a prompt.
        if (status != AuthorizationStatus::notDetermined) {
            deliver(std::move(handler), status);
            return;
        }
        auto& queue = waiting[static_cast<std::size_t>(kind)];
        queue.push_back(std::move(handler));
        // A second request for the same kind only waits; the first one's prompt answers both.
        if (queue.size() > 1)
            return;
    }
    // ask() is called outside the lock: the scripted prompt answers synchronously, and its
    // callback takes permissionsMutex.
    permissionPrompt()->ask(kind, [kind](AuthorizationStatus answer) {
        const auto status = settledAnswer(kind, answer);
        std::vector<std::function<void(AuthorizationStatus)>> handlers;
        {
            std::lock_guard lock(permissionsMutex);
            // Storing the answer and emptying the queue in one locked step means a later request
            // reads the stored status instead of joining a queue that no prompt will answer.
            rememberLocked(kind, status);
            handlers.swap(waiting[static_cast<std::size_t>(kind)]);
        }
        for (auto& waitingHandler : handlers)
            deliver(std::move(waitingHandler), status);
    });
}

} // namespace photos
