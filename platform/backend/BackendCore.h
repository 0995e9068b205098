//===- platform/backend/BackendCore.h - The backend-services core ----------===//
//
// The crash reporter, the usage-analytics logger and the cloud storage client all
// hang off one core, configured once at launch from "BackendService-Info.json" in
// the main bundle. Until it is configured they record nothing.
//
// The configuration file is a JSON object:
//   "project_id"      the project's name at the backend (text, required)
//   "storage_bucket"  the cloud bucket: an http(s):// or file:// address, or a
//                     folder of the bundle given relative to its root (text)
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/foundation/Url.h"

#include <optional>
#include <string>

namespace backend {

struct CoreOptions {
    std::string projectID;
    std::optional<foundation::Url> storageBucket;
};

class BackendCore {
public:
    // Reads the configuration file. A second call changes nothing. A missing or
    // malformed file leaves the core unconfigured and says so on the console.
    static void configure();
    static bool isConfigured();
    // The options read by configure(); absent before.
    static std::optional<CoreOptions> options();

    // Forgets the configuration, so tests can configure again from another bundle.
    static void resetForTesting();
};

} // namespace backend
