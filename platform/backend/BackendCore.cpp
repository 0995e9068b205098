/*
 * Reads the backend configuration from the main bundle into a mutex-guarded global. configure()
 * stores the parsed options, or nothing on failure, and the other calls read or clear that global
 * under the same lock. readOptions reports each failure on the console and returns no options.
 */
#include "platform/backend/BackendCore.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/JsonReading.h"

#include <mutex>

namespace backend {

namespace {

std::mutex coreMutex;
std::optional<CoreOptions> configured;

std::optional<foundation::Url> bucketUrl(const foundation::Bundle& bundle,
                                         const std::string& text) {
    // Text containing "://" is parsed as an address. Anything else is a path under the bundle's
    // resource directory, so "bucket" becomes resourceDirectory/bucket.
    if (text.find("://") != std::string::npos)
        return foundation::Url::parse(text);
    return foundation::Url::fileURL(bundle.resourceDirectory() / text);
}

std::optional<CoreOptions> readOptions() {
    const auto bundle = foundation::Bundle::main();
    const auto path = bundle.path("BackendService-Info", "json");
    if (!path) {
        foundation::consolePrint("** backend: BackendService-Info.json is missing from the bundle");
        return std::nullopt;
    }
    // Files are read up to 1 MiB. A corrupt-file error falls through so the project_id check below
    // reports it.
    const auto read = foundation::readJsonFile(*path, {.maxBytes = 1 << 20});
    if (!read && read.error().kind != foundation::ErrorKind::corrupt) {
        foundation::consolePrint("** backend: " + read.error().message);
        return std::nullopt;
    }
    const auto json = read.valueOr(foundation::Json());
    if (!json.is_object() || !json.contains("project_id") || !json["project_id"].is_string()) {
        foundation::consolePrint("** backend: BackendService-Info.json has no text \"project_id\"");
        return std::nullopt;
    }
    CoreOptions options{json["project_id"].get<std::string>(), std::nullopt};
    // A missing or non-text bucket leaves it absent, and an unparsable address gives no bucket
    // either.
    if (json.contains("storage_bucket") && json["storage_bucket"].is_string())
        options.storageBucket = bucketUrl(bundle, json["storage_bucket"].get<std::string>());
    return options;
}

} // namespace

void BackendCore::configure() {
    std::lock_guard lock(coreMutex);
    // Only an unconfigured core reads the file, so a call after a failed read tries again.
    if (!configured)
        configured = readOptions();
}

bool BackendCore::isConfigured() {
    std::lock_guard lock(coreMutex);
    return configured.has_value();
}

std::optional<CoreOptions> BackendCore::options() {
    std::lock_guard lock(coreMutex);
    return configured;
}

void BackendCore::resetForTesting() {
    std::lock_guard lock(coreMutex);
    configured.reset();
}

} // namespace backend
