//===- platform/backend/CrashReporter.h - Keys and log lines for crash reports ===//
//
// What a crash report would carry: the current custom keys (replaced as a whole
// by each setCustomKeysAndValues) and a trail of log lines. Both are kept under
// the home's Logs/ folder, the keys in crash-keys.json (written atomically) and
// the lines appended to crash-log.txt, so they survive the crash they explain.
// Nothing is recorded while the backend core is unconfigured.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace backend {

class CrashReporter {
public:
    static CrashReporter& shared();

    void setCustomKeysAndValues(std::map<std::string, std::string> keysAndValues);
    std::map<std::string, std::string> customKeys() const;

    void log(std::string_view message);
    // Fills each "%@" of `format` with the next argument, in order; a "%@" without
    // an argument stays as it is.
    void log(std::string_view format, const std::vector<std::string>& arguments);

    // The log lines recorded in this run, oldest first.
    std::vector<std::string> logLines() const;

private:
    CrashReporter() = default;

    mutable std::mutex m_mutex;
    std::map<std::string, std::string> m_keys;
    std::vector<std::string> m_lines;
};

} // namespace backend
