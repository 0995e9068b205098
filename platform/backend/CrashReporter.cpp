/*
 * Keeps the crash-report keys and log trail both in memory and under the home's Logs folder,
 * guarded by one mutex. Every recording call does nothing while the backend core is unconfigured.
 * The formatting overload builds its message and then goes through the plain log call.
 */
#include "platform/backend/CrashReporter.h"

#include "platform/backend/BackendCore.h"
#include "platform/foundation/DataFiles.h"
#include "platform/foundation/Home.h"
#include "platform/foundation/JsonReading.h"
#include "platform/foundation/LogFile.h"

namespace backend {

CrashReporter& CrashReporter::shared() {
    static CrashReporter instance;
    return instance;
}

void CrashReporter::setCustomKeysAndValues(std::map<std::string, std::string> keysAndValues) {
    if (!BackendCore::isConfigured())
        return;
    std::lock_guard lock(m_mutex);
    m_keys = std::move(keysAndValues);
    // A string map converts to a JSON object of string values.
    const foundation::Json json(m_keys);
    // A failed write loses only the keys file, never the program: the keys stay in memory.
    (void)foundation::writeAtomically(foundation::homeSubdirectory("Logs") / "crash-keys.json",
                                      foundation::Data::fromString(foundation::printJson(json, 2)));
}

std::map<std::string, std::string> CrashReporter::customKeys() const {
    std::lock_guard lock(m_mutex);
    return m_keys;
}

void CrashReporter::log(std::string_view message) {
    if (!BackendCore::isConfigured())
        return;
    std::lock_guard lock(m_mutex);
    // Each line goes to the in-memory trail and is appended to the file.
    m_lines.emplace_back(message);
    foundation::appendLogLine("crash-log.txt", message);
}

void CrashReporter::log(std::string_view format, const std::vector<std::string>& arguments) {
    std::string message;
    std::size_t next = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        // Unmatched markers are copied as they stand, so "user %@ at %@" with ["ann"] gives "user
        // ann at %@"; the ++i skips the "@".
        if (format.compare(i, 2, "%@") == 0 && next < arguments.size()) {
            message += arguments[next++];
            ++i;
        } else {
            message += format[i];
        }
    }
    // The configured check happens inside this call, after formatting.
    log(message);
}

std::vector<std::string> CrashReporter::logLines() const {
    std::lock_guard lock(m_mutex);
    return m_lines;
}

} // namespace backend
