//===- common/Breadcrumb.h - Crash-report breadcrumbs -----------------------===//
//
// Marks an event in the crash report: the custom key "EventName" becomes the
// event's name (replacing the previous keys), and two log lines record it with its
// parameters: "<name>, <parameters>" and "<name>…, <parameters>".
//
// Parameters are a JSON object; they are written as a dictionary literal:
// ["source": "camera", "count": 2] (an empty one as [:]).
//
//===----------------------------------------------------------------------===//
#pragma once

#include <nlohmann/json.hpp>
#include <string>

void logBreadcrumb(const std::string& eventName, const nlohmann::json& parameters);

// The dictionary-literal text of a JSON value, as the breadcrumbs write it.
std::string describeValue(const nlohmann::json& value);
