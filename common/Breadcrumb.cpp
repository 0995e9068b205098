#include "common/Breadcrumb.h"

#include "platform/backend/CrashReporter.h"

std::string describeValue(const nlohmann::json& value) {
    if (value.is_object()) {
        if (value.empty())
            return "[:]";
        std::string text = "[";
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (it != value.begin())
                text += ", ";
            text += nlohmann::json(it.key()).dump() + ": " + describeValue(it.value());
        }
        return text + "]";
    }
    if (value.is_array()) {
        std::string text = "[";
        for (std::size_t i = 0; i < value.size(); ++i)
            text += (i ? ", " : "") + describeValue(value[i]);
        return text + "]";
    }
    if (value.is_null())
        return "nil";
    return value.dump();
}

void logBreadcrumb(const std::string& eventName, const nlohmann::json& parameters) {
    auto& reporter = backend::CrashReporter::shared();
    reporter.setCustomKeysAndValues({{"EventName", eventName}});
    const std::string described = describeValue(parameters);
    reporter.log(eventName + ", " + described);
    reporter.log("%@, %@", {eventName + "\u2026", described});
}
