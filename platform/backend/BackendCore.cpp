#include "platform/backend/BackendCore.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/DataFiles.h"

#include <mutex>
#include <nlohmann/json.hpp>

namespace backend {

namespace {

std::mutex coreMutex;
std::optional<CoreOptions> configured;

std::optional<foundation::Url> bucketUrl(const foundation::Bundle& bundle,
                                         const std::string& text) {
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
    auto contents = foundation::readFile(*path, 1 << 20);
    if (!contents) {
        foundation::consolePrint("** backend: " + contents.error().message);
        return std::nullopt;
    }
    const auto json = nlohmann::json::parse(contents.value().asStringView(), nullptr, false);
    if (!json.is_object() || !json.contains("project_id") || !json["project_id"].is_string()) {
        foundation::consolePrint("** backend: BackendService-Info.json has no text \"project_id\"");
        return std::nullopt;
    }
    CoreOptions options{json["project_id"].get<std::string>(), std::nullopt};
    if (json.contains("storage_bucket") && json["storage_bucket"].is_string())
        options.storageBucket = bucketUrl(bundle, json["storage_bucket"].get<std::string>());
    return options;
}

} // namespace

void BackendCore::configure() {
    std::lock_guard lock(coreMutex);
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
