//===- platform/foundation/FileManager.h - The Documents folder and files --===//
//
// The program's Documents folder is Documents/ under the home folder.
// documentsDirectory(false) finds it without creating it and answers absent when
// it is not there; documentsDirectory(true) creates it when missing and answers
// absent only when it cannot (a file in its place, an unwritable home).
//
// Tests reach the callers' "Documents cannot be found or created" paths with
// simulateDocumentsFailure(true): every lookup then answers absent until it is
// switched off again.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <atomic>
#include <filesystem>
#include <optional>

namespace foundation {

class FileManager {
public:
    static FileManager& defaultManager();

    std::optional<std::filesystem::path> documentsDirectory(bool create) const;
    // True for anything at the path (file or folder); false on any error.
    bool fileExists(const std::filesystem::path& path) const;

    void simulateDocumentsFailure(bool failing) { m_documentsFailing = failing; }

private:
    std::atomic<bool> m_documentsFailing = false;
};

} // namespace foundation
