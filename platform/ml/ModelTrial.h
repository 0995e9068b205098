//===- platform/ml/ModelTrial.h - Proving a model file before it is kept ---===//
//
// A model that comes from outside is accepted only once it has been proven and
// tried:
//
//  - checkModelFile() reads and checks the file in this process (Model.h,
//    OnnxModelCheck.h) and compares it with what its caller expects: the input
//    and output names and the input's size in pixels. It builds nothing.
//  - tryModelFile() checks the file the same way, then has the helper program
//    "velmora-model-trial" compile, load and run it once on a grey picture in a
//    process of its own (runModelOnce()). Should the runtime crash, hang or run out
//    of memory on a file the checker let through, only the helper dies: the file
//    is refused with a message, and the program goes on.
//
// The helper is the nearest "libexec/velmora/velmora-model-trial" found going up
// from the running executable's folder: installed, bin/ and libexec/ share a
// prefix; in the build folder, the program, the tests and the tools sit one or
// two folders below its libexec/. A helper that cannot be found or started
// refuses the file: a model is never accepted untried.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/foundation/Result.h"

#include <filesystem>
#include <optional>
#include <string>

namespace ml {

struct ModelExpectation {
    std::string inputName;
    std::string outputName;
    int width = 0;
    int height = 0;
};

foundation::Result<void> checkModelFile(const std::filesystem::path& file,
                                        const ModelExpectation& expected);

struct ModelTrialOptions {
    // Real seconds the helper may take before it is stopped and the file refused.
    double timeLimitSeconds = 60;
    // The helper to run instead of the one looked for; for tests.
    std::optional<std::filesystem::path> helper;
};

foundation::Result<void> tryModelFile(const std::filesystem::path& file,
                                      const ModelExpectation& expected,
                                      const ModelTrialOptions& options = {});

// What the helper does in its own process: check, compile, load and run the file
// once, removing the compiled form again.
foundation::Result<void> runModelOnce(const std::filesystem::path& file,
                                      const ModelExpectation& expected);

// The helper that tryModelFile() runs, when one is found.
std::optional<std::filesystem::path> modelTrialHelper();

} // namespace ml
