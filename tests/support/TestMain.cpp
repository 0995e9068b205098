// The main of every test executable: each run gets a fresh home folder, so tests
// never touch a person's files and never see each other's leftovers, and the
// build's bundle is the main bundle.
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Home.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

// Pulled into every test executable with main: the archive member that defines the
// suppressions would otherwise never be linked.
extern "C" const char* __lsan_default_suppressions();
[[maybe_unused]] const auto leakSuppressions = &__lsan_default_suppressions;

int main(int argc, char** argv) {
    std::string pattern = (std::filesystem::temp_directory_path() / "velmora-test-XXXXXX").string();
    const char* home = mkdtemp(pattern.data());
    if (!home)
        return 2;
    foundation::setHomeDirectory(home);
    foundation::Bundle::setMainBundleDirectory(VELMORA_BUNDLE_DIR);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return result;
}
