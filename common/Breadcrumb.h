//===- common/Breadcrumb.h - Crash-report breadcrumbs -----------------------===//
//
// Marks an event in the crash report: the custom key "EventName" becomes the
// event's name (replacing the previous keys), and two log lines record it with its
// parameters: "<name>, <parameters>" and "<name>…, <parameters>".
//
// Parameters are a dictionary of plain values; they are written as a dictionary
// literal with keys in sorted order: ["count": 2, "source": "camera"] (an empty
// one as [:], nothing as nil, a list as [1, 2.5]).
//
//===----------------------------------------------------------------------===//
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

// One parameter value: nothing, a truth value, a whole or fractional number, text,
// or a list or dictionary of values.
class BreadcrumbValue {
public:
    using List = std::vector<BreadcrumbValue>;
    using Dictionary = std::map<std::string, BreadcrumbValue>;

    BreadcrumbValue(std::nullptr_t = nullptr) {}
    BreadcrumbValue(bool value) : m_value(value) {}
    BreadcrumbValue(int value) : m_value(std::int64_t{value}) {}
    BreadcrumbValue(std::int64_t value) : m_value(value) {}
    BreadcrumbValue(double value) : m_value(value) {}
    BreadcrumbValue(const char* value) : m_value(std::string(value)) {}
    BreadcrumbValue(std::string value) : m_value(std::move(value)) {}
    BreadcrumbValue(List value) : m_value(std::move(value)) {}
    BreadcrumbValue(Dictionary value) : m_value(std::move(value)) {}

    // The dictionary-literal text of the value, as the breadcrumbs write it.
    std::string described() const;

private:
    std::variant<std::nullptr_t, bool, std::int64_t, double, std::string, List, Dictionary> m_value;
};

namespace common {

void logBreadcrumb(const std::string& eventName, const BreadcrumbValue::Dictionary& parameters);

} // namespace common
