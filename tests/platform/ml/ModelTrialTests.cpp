// Trying a model before it is accepted: the checks in this process, then the
// helper's run in its own process, whose crash, hang or absence refuses the file
// and leaves this process standing.
#include "platform/ml/ModelTrial.h"
#include "tests/platform/ml/OnnxFixtures.h"
#include "tests/platform/ml/TemporaryFolderEnvironment.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Runs during static initialisation, before any test; the variable only keeps the call's result.
const bool temporaryFolder = mltest::TemporaryFolderEnvironment::registerOnce();

using foundation::ErrorKind;

const std::filesystem::path invert =
    std::filesystem::path(VELMORA_TEST_MODELS_DIR) / "Invert.mlmodel";
// Invert's names and its 32x32 size, which a trial of Invert must match.
const ml::ModelExpectation invertLayout{"in", "out", 32, 32};

class ModelTrial : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "velmora-trial-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // A stand-in helper: a shell script doing `body`.
    std::filesystem::path helper(const std::string& body) {
        const auto path = folder / "helper";
        // Every call overwrites the same helper file, and mode 0700 makes it executable.
        std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
        ::chmod(path.c_str(), 0700);
        return path;
    }

    std::filesystem::path folder;
};

TEST_F(ModelTrial, TheHelperIsFoundAndRunsAGoodModel) {
    // The real helper must be found, and a trial with default options must accept Invert.
    ASSERT_TRUE(ml::modelTrialHelper().has_value());
    const auto tried = ml::tryModelFile(invert, invertLayout);
    EXPECT_TRUE(tried.ok()) << tried.error().message;
}

TEST_F(ModelTrial, AModelOfOtherNamesOrSizeIsRefusedBeforeTheHelperRuns) {
    for (const auto& expected : {ml::ModelExpectation{"image", "out", 32, 32},
                                 ml::ModelExpectation{"in", "stylizedImage", 32, 32},
                                 ml::ModelExpectation{"in", "out", 32, 48}}) {
        // Each expectation differs from Invert in one field. The helper script exits 0, so the
        // refusal has to come from the checks in this process, with a message containing "its
        // style takes".
        const auto tried = ml::tryModelFile(invert, expected, {.helper = helper("exit 0")});
        ASSERT_FALSE(tried.ok()) << expected.inputName << " " << expected.outputName;
        EXPECT_NE(tried.error().message.find("its style takes"), std::string::npos)
            << tried.error().message;
    }
}

TEST_F(ModelTrial, ADamagedFileNeverReachesTheHelper) {
    const auto file = folder / "Short.mlmodel";
    using namespace onnxfix;
    // Constant k is declared as 1x3x32x32 but carries only 12 bytes of data. The file must be
    // refused as corrupt even though the helper would report success.
    std::ofstream(file, std::ios::binary) << model(graph(
        {node("Add", {"in", "k"}, {"out"})}, {picture("in", 32, 32)}, {picture("out", 32, 32)},
        {rawTensor("k", 1, {1, 3, 32, 32}, std::string(12, '\1'))}));
    const auto tried = ml::tryModelFile(file, invertLayout, {.helper = helper("exit 0")});
    ASSERT_FALSE(tried.ok());
    EXPECT_EQ(tried.error().kind, ErrorKind::corrupt) << tried.error().message;
}

struct HelperEnd {
    const char* name;
    const char* script;
    ErrorKind kind;
    const char* messagePart;
};

void PrintTo(const HelperEnd& row, std::ostream* os) {
    *os << row.name;
}

class ModelTrialHelperEnd : public ModelTrial, public ::testing::WithParamInterface<HelperEnd> {};

TEST_P(ModelTrialHelperEnd, RefusesTheFile) {
    // Each helper gets half a second. A null script points the helper path at a file that is never
    // created.
    const auto tried = ml::tryModelFile(
        invert, invertLayout,
        {.timeLimitSeconds = 0.5,
         .helper = GetParam().script ? helper(GetParam().script) : folder / "absent"});
    ASSERT_FALSE(tried.ok());
    EXPECT_EQ(tried.error().kind, GetParam().kind) << tried.error().message;
    EXPECT_NE(tried.error().message.find(GetParam().messagePart), std::string::npos)
        << tried.error().message;
}

INSTANTIATE_TEST_SUITE_P(
    Ends, ModelTrialHelperEnd,
    ::testing::Values(HelperEnd{"Crash", "kill -SEGV $$", ErrorKind::corrupt,
                                "crashed (signal 11)"},
                      HelperEnd{"Refusal", "echo 'the runtime cannot build it' >&2; exit 1",
                                ErrorKind::corrupt, "failed: the runtime cannot build it"},
                      // A real-time safety net, like the network's: half a second here.
                      HelperEnd{"Hang", "exec sleep 30", ErrorKind::timedOut, "within 0.5 s"},
                      HelperEnd{"Missing", nullptr, ErrorKind::notFound, "cannot start"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
