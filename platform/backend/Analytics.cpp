/*
 * Appends one timestamped JSON line per event to the analytics log, and only while the backend
 * core is configured.
 */
#include "platform/backend/Analytics.h"

#include "platform/backend/BackendCore.h"
#include "platform/foundation/LogFile.h"

#include <chrono>

namespace backend {

void Analytics::logEvent(const std::string& name, const foundation::Json& parameters) {
    if (!BackendCore::isConfigured())
        return;
    const auto since1970 = std::chrono::system_clock::now().time_since_epoch();
    const foundation::Json record = {
        {"time", std::chrono::duration<double>(since1970).count()},
        {"name", name},
        {"parameters", parameters.is_object() ? parameters : foundation::Json::object()}};
    foundation::appendLogLine("analytics.jsonl", foundation::printJson(record));
}

} // namespace backend
