//===- tests/support/Fixtures.h - Helpers shared by the tests --------------===//
#pragma once

#include <filesystem>

namespace testsupport {

// The repository root, for tests that read checked-in resources or sample photos.
inline std::filesystem::path sourceDirectory() {
    return VELMORA_SOURCE_DIR;
}

// A photograph of the sample set that scripts/setup unpacks (chelsea.png, coffee.png,
// astronaut.png, rocket.jpg, camera.png).
inline std::filesystem::path samplePhoto(const char* name) {
    return sourceDirectory() / "samples" / name;
}

} // namespace testsupport
