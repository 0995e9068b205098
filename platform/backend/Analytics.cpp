#include "platform/backend/Analytics.h"

#include "platform/backend/BackendCore.h"
#include "platform/foundation/LogFile.h"

#include <chrono>

namespace backend {

void Analytics::logEvent(const std::string& name, const nlohmann::json& parameters) {
    if (!BackendCore::isConfigured())
        return;
    const auto since1970 = std::chrono::system_clock::now().time_since_epoch();
    const nlohmann::json record = {
        {"time", std::chrono::duration<double>(since1970).count()},
        {"name", name},
        {"parameters", parameters.is_object() ? parameters : nlohmann::json::object()}};
    foundation::appendLogLine("analytics.jsonl", record.dump());
}

} // namespace backend
