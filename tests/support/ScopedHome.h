//===- tests/support/ScopedHome.h - A private home per test ----------------===//
//
// Points the home folder at a fresh subfolder of the run's home while it lives,
// for tests that need an empty Documents/, Logs/ or preferences database.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/foundation/Home.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace foundation::testing {

class ScopedHome {
public:
    ScopedHome() : m_previous(homeDirectory()) {
        std::string pattern = (m_previous / "scoped-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a home folder under " + m_previous.string());
        m_folder = pattern;
        setHomeDirectory(m_folder);
    }
    ~ScopedHome() { setHomeDirectory(m_previous); }
    ScopedHome(const ScopedHome&) = delete;
    ScopedHome& operator=(const ScopedHome&) = delete;

    const std::filesystem::path& folder() const { return m_folder; }

private:
    std::filesystem::path m_previous;
    std::filesystem::path m_folder;
};

} // namespace foundation::testing
