//===- tests/platform/ml/TemporaryFolderEnvironment.h - A private TMPDIR ---===//
//
// Compiling a model leaves its compiled form in the temporary folder, as the
// program's runs do. A test executable that compiles models registers this
// environment so that those folders go into a temporary folder of its own,
// removed when the run ends, instead of piling up in the machine's.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <unistd.h>

namespace mltest {

class TemporaryFolderEnvironment final : public ::testing::Environment {
public:
    void SetUp() override {
        if (const char* previous = std::getenv("TMPDIR"))
            m_previous = previous;
        std::string pattern =
            (std::filesystem::temp_directory_path() / "velmora-tmp-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            return;
        m_folder = pattern;
        ::setenv("TMPDIR", pattern.c_str(), 1);
    }

    void TearDown() override {
        if (m_previous)
            ::setenv("TMPDIR", m_previous->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
        if (!m_folder.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(m_folder, ignored);
        }
    }

    // Registers one environment for the executable; call from a static initialiser.
    static bool registerOnce() {
        ::testing::AddGlobalTestEnvironment(new TemporaryFolderEnvironment);
        return true;
    }

private:
    std::optional<std::string> m_previous;
    std::filesystem::path m_folder;
};

} // namespace mltest
