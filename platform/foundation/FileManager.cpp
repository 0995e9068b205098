/*
 * Finds or creates the home's Documents folder and tests paths for existence, turning filesystem
 * errors into an absent answer or false rather than exceptions.
 */
#include "platform/foundation/FileManager.h"

#include "platform/foundation/Home.h"

#include <system_error>

namespace foundation {

FileManager& FileManager::defaultManager() {
    static FileManager manager;
    return manager;
}

std::optional<std::filesystem::path> FileManager::documentsDirectory(bool create) const {
    if (m_documentsFailing)
        return std::nullopt;
    const auto folder = homeDirectory() / "Documents";
    std::error_code error;
    if (create)
        std::filesystem::create_directories(folder, error);
    // A failed create, or a folder that is still missing or has a file in its place, answers
    // absent.
    if (error || !std::filesystem::is_directory(folder, error))
        return std::nullopt;
    return folder;
}

bool FileManager::fileExists(const std::filesystem::path& path) const {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

} // namespace foundation
