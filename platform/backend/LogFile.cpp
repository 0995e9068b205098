/*
 * Appends a line to a file in the home's Logs directory, one writer at a time across all files and
 * threads.
 */
#include "platform/backend/LogFile.h"

#include "platform/foundation/Home.h"

#include <fstream>
#include <mutex>
#include <string>

namespace backend {

void appendLogLine(std::string_view fileName, std::string_view line) {
    static std::mutex fileMutex;
    std::lock_guard lock(fileMutex);
    std::ofstream file(foundation::homeSubdirectory("Logs") / std::string(fileName),
                       std::ios::app | std::ios::binary);
    file << line << '\n';
}

} // namespace backend
