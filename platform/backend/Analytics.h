//===- platform/backend/Analytics.h - Usage-analytics events ---------------===//
//
// Each event is one JSON line in the home's Logs/analytics.jsonl:
//   {"time": <seconds since 1970>, "name": "<event>", "parameters": {...}}
// Nothing is recorded while the backend core is unconfigured.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/foundation/JsonReading.h"

#include <string>

namespace backend {

class Analytics {
public:
    // `parameters` is a JSON object (an empty one when the event has none).
    static void logEvent(const std::string& name, const foundation::Json& parameters);
};

} // namespace backend
