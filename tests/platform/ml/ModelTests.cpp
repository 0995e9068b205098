// The model runtime: a model that works end to end (colours in and out in the
// right order), every way a model file can be refused, and the failures of a
// prediction.
#include "platform/foundation/DataFiles.h"
#include "platform/ml/Model.h"
#include "platform/ml/OnnxModelCheck.h"
#include "tests/platform/ml/TemporaryFolderEnvironment.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// The call runs during static initialisation, before any test; the variable only exists to hold
// its result.
const bool temporaryFolder = mltest::TemporaryFolderEnvironment::registerOnce();

using foundation::ErrorKind;
using foundation::Url;
using ml::DictionaryFeatureProvider;
using ml::FeatureValue;
using ml::Model;
using ml::PixelBuffer;

std::filesystem::path testModel(const std::string& name) {
    // Test models are .mlmodel files in the directory that VELMORA_TEST_MODELS_DIR names.
    return std::filesystem::path(VELMORA_TEST_MODELS_DIR) / (name + ".mlmodel");
}

// Compiles the named model, then loads the compiled form. Either step's error message is reported
// as a test failure.
std::shared_ptr<Model> loadModel(const std::string& name) {
    auto compiled = Model::compileModel(Url::fileURL(testModel(name)));
    EXPECT_TRUE(compiled.ok()) << compiled.error().message;
    auto model = Model::load(compiled.value());
    EXPECT_TRUE(model.ok()) << model.error().message;
    return model.value();
}

// A buffer filled with one ARGB colour.
ml::PixelBufferPtr filled(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    // Pixels are four bytes in A, R, G, B order with alpha 255. Each row starts at y *
    // bytesPerRow, which may be wider than 4 * width. The lock is needed because baseAddress is
    // null while the buffer is unlocked, as PixelsAreReachableOnlyWhileLocked shows.
    auto buffer = PixelBuffer::create(width, height).value();
    ml::PixelBufferLock lock(*buffer);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = buffer->baseAddress() + y * buffer->bytesPerRow() + x * 4;
            p[0] = 255, p[1] = r, p[2] = g, p[3] = b;
        }
    return buffer;
}

DictionaryFeatureProvider inputs(const std::string& name, ml::PixelBufferPtr buffer) {
    std::map<std::string, FeatureValue> values;
    values.emplace(name, FeatureValue::withPixelBuffer(std::move(buffer)));
    return DictionaryFeatureProvider(std::move(values));
}

TEST(Model, CompilesIntoATemporaryFolderNamedAfterTheModel) {
    auto compiled = Model::compileModel(Url::fileURL(testModel("Invert")));
    ASSERT_TRUE(compiled.ok()) << compiled.error().message;
    const auto folder = compiled.value().filePath();
    EXPECT_EQ(folder.filename(), "Invert.mlmodelc");
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    // The compiled form is <temp>/<folder>/Invert.mlmodelc, and the test removes that middle
    // folder itself afterwards.
    EXPECT_EQ(folder.parent_path().parent_path(), std::filesystem::temp_directory_path());
    std::filesystem::remove_all(folder.parent_path());
}

TEST(Model, RemovesOnlyItsOwnCompiledForms) {
    auto compiled = Model::compileModel(Url::fileURL(testModel("Invert")));
    ASSERT_TRUE(compiled.ok()) << compiled.error().message;
    const auto temporary = compiled.value().filePath().parent_path();
    // Folders that are not a compiled form made by compileModel() stay.
    const auto other = std::filesystem::temp_directory_path() / "velmora-other" / "A.mlmodelc";
    std::filesystem::create_directories(other);
    Model::removeCompiledModel(Url::fileURL(other));
    // Naming the parent folder directly is refused too; only the Url that compileModel returned
    // removes it, parent included.
    Model::removeCompiledModel(Url::fileURL(temporary));
    EXPECT_TRUE(std::filesystem::exists(other));
    EXPECT_TRUE(std::filesystem::exists(temporary));
    Model::removeCompiledModel(compiled.value());
    EXPECT_FALSE(std::filesystem::exists(temporary));
    std::filesystem::remove_all(other.parent_path());
}

TEST(Model, DescribesItsInputAndOutput) {
    const auto model = loadModel("InvertWide");
    const auto& d = model->description();
    EXPECT_EQ(d.inputName, "in");
    EXPECT_EQ(d.outputName, "out");
    EXPECT_EQ(d.inputWidth, 48);
    // InvertWide is 48 wide and 16 high, so a swap of width and height would show.
    EXPECT_EQ(d.inputHeight, 16);
}

TEST(Model, PredictsWithColoursInTheirChannels) {
    const auto model = loadModel("InvertWide");
    // Each colour channel of the input, R 10, G 100 and B 200, comes out inverted as 255 minus
    // itself: 245, 155 and 55, with alpha 255.
    auto output = model->prediction(inputs("in", filled(48, 16, 10, 100, 200)));
    ASSERT_TRUE(output.ok()) << output.error().message;
    EXPECT_EQ(output.value()->featureNames(), std::set<std::string>{"out"});
    const auto value = output.value()->featureValueForName("out");
    ASSERT_TRUE(value.has_value());
    auto& buffer = *value->imageBufferValue();
    ASSERT_EQ(buffer.width(), 48);
    ASSERT_EQ(buffer.height(), 16);
    ml::PixelBufferLock lock(buffer);
    // The bottom-right pixel (47, 15) sits at 15 * bytesPerRow + 47 * 4. Checking it also shows
    // the output covers the full 48x16.
    const std::uint8_t* corner = buffer.baseAddress() + 15 * buffer.bytesPerRow() + 47 * 4;
    EXPECT_EQ(corner[0], 255);
    EXPECT_EQ(corner[1], 245);
    EXPECT_EQ(corner[2], 155);
    EXPECT_EQ(corner[3], 55);
}

struct RefusedFile {
    const char* name;
    ErrorKind kind;
    const char* messagePart;
};

// Lets gtest name a failing row by its file name.
void PrintTo(const RefusedFile& file, std::ostream* os) {
    *os << file.name;
}

class ModelRefusesFile : public ::testing::TestWithParam<RefusedFile> {};

TEST_P(ModelRefusesFile, WithAMessage) {
    const auto file = testModel(GetParam().name);
    auto compiled = Model::compileModel(Url::fileURL(file));
    ASSERT_FALSE(compiled.ok());
    EXPECT_EQ(compiled.error().kind, GetParam().kind) << compiled.error().message;
    EXPECT_NE(compiled.error().message.find(GetParam().messagePart), std::string::npos)
        << compiled.error().message;
}

INSTANTIATE_TEST_SUITE_P(
    Files, ModelRefusesFile,
    ::testing::Values(RefusedFile{"OneChannelInput", ErrorKind::unsupported, "1x3xHxW"},
                      RefusedFile{"TwoOutputs", ErrorKind::unsupported, "2 outputs"},
                      RefusedFile{"NewerOpset", ErrorKind::unsupported, "operator set 18"},
                      RefusedFile{"HugeTensors", ErrorKind::tooLarge, "MiB"},
                      RefusedFile{"UnsupportedOperator", ErrorKind::unsupported, "cannot build"},
                      RefusedFile{"Missing", ErrorKind::notFound, "Missing.mlmodel"}),
    [](const auto& info) { return std::string(info.param.name); });

// Files damaged on disk: made from the working model in a scratch folder.
class DamagedModelFile : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "velmora-ml-XXXXXX").string();
        // mkdtemp replaces XXXXXX in place and creates a folder with a unique name. good holds the
        // bytes of the working Invert model.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        good = foundation::readFile(testModel("Invert")).value().takeBytes();
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    foundation::Result<Url> compile(const std::vector<std::uint8_t>& bytes) {
        // Every call overwrites the same Damaged.mlmodel in the scratch folder.
        const auto path = folder / "Damaged.mlmodel";
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
        return Model::compileModel(Url::fileURL(path));
    }

    std::filesystem::path folder;
    std::vector<std::uint8_t> good;
};

TEST_F(DamagedModelFile, CutShortIsRefused) {
    // The file is cut one byte short, to half, and to three bytes; every length must be reported
    // as not an ONNX model.
    for (std::size_t length : {good.size() - 1, good.size() / 2, std::size_t{3}}) {
        auto compiled = compile({good.begin(), good.begin() + static_cast<long>(length)});
        ASSERT_FALSE(compiled.ok()) << length;
        EXPECT_NE(compiled.error().message.find("not an ONNX model"), std::string::npos)
            << compiled.error().message;
    }
}

TEST_F(DamagedModelFile, TextIsNotAModel) {
    const std::string text = "<html>404 Not Found</html>";
    // Text that is not a model must be classed as corrupt.
    auto compiled = compile({text.begin(), text.end()});
    ASSERT_FALSE(compiled.ok());
    EXPECT_EQ(compiled.error().kind, ErrorKind::corrupt) << compiled.error().message;
}

TEST_F(DamagedModelFile, EmptyFileIsRefused) {
    // A zero-byte file gets the empty kind, which is distinct from corrupt.
    auto compiled = compile({});
    ASSERT_FALSE(compiled.ok());
    EXPECT_EQ(compiled.error().kind, ErrorKind::empty);
}

struct BadOutput {
    const char* name;
};

void PrintTo(const BadOutput& output, std::ostream* os) {
    *os << output.name;
}

class ModelRefusesOutput : public ::testing::TestWithParam<BadOutput> {};

TEST_P(ModelRefusesOutput, ThatIsNotANumber) {
    const auto model = loadModel(GetParam().name);
    // The NanOutput and InfiniteOutput models take a 32x32 input, and the non-finite values they
    // produce must be refused as corrupt.
    auto output = model->prediction(inputs("in", filled(32, 32, 1, 2, 3)));
    ASSERT_FALSE(output.ok());
    EXPECT_EQ(output.error().kind, ErrorKind::corrupt);
    EXPECT_NE(output.error().message.find("not numbers or infinite"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Values, ModelRefusesOutput,
                         ::testing::Values(BadOutput{"NanOutput"}, BadOutput{"InfiniteOutput"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ModelPrediction, NeedsThePictureUnderTheInputName) {
    const auto model = loadModel("Invert");
    // Invert's input is named "in". Supplied under "image", the picture is refused, and the
    // message names the expected "in".
    auto output = model->prediction(inputs("image", filled(32, 32, 0, 0, 0)));
    ASSERT_FALSE(output.ok());
    EXPECT_EQ(output.error().kind, ErrorKind::invalidInput);
    EXPECT_NE(output.error().message.find("\"in\""), std::string::npos);
}

TEST(ModelPrediction, NeedsThePictureAtTheModelsSize) {
    const auto model = loadModel("Invert");
    // The picture is one pixel too narrow, and the message reports the size as width x height: "31
    // x 32".
    auto output = model->prediction(inputs("in", filled(31, 32, 0, 0, 0)));
    ASSERT_FALSE(output.ok());
    EXPECT_EQ(output.error().kind, ErrorKind::invalidInput);
    EXPECT_NE(output.error().message.find("31 x 32"), std::string::npos);
}

TEST(ModelLoad, DamagedCompiledFormIsRefused) {
    auto compiled = Model::compileModel(Url::fileURL(testModel("Invert")));
    ASSERT_TRUE(compiled.ok());
    const auto folder = compiled.value().filePath();
    // description.json in the compiled folder is overwritten with an object whose "input" is a
    // number, and loading must refuse it as corrupt.
    std::ofstream(folder / "description.json") << "{\"input\": 3}";
    auto model = Model::load(compiled.value());
    ASSERT_FALSE(model.ok());
    EXPECT_EQ(model.error().kind, ErrorKind::corrupt);
    std::filesystem::remove_all(folder.parent_path());
}

TEST(PixelBuffer, RefusesSizesItCannotHold) {
    // Zero and negative sides are invalid input; a side one past maximumSide is too large.
    EXPECT_EQ(PixelBuffer::create(0, 10).error().kind, ErrorKind::invalidInput);
    EXPECT_EQ(PixelBuffer::create(10, -1).error().kind, ErrorKind::invalidInput);
    EXPECT_EQ(PixelBuffer::create(PixelBuffer::maximumSide + 1, 1).error().kind,
              ErrorKind::tooLarge);
}

TEST(PixelBuffer, PixelsAreReachableOnlyWhileLocked) {
    auto buffer = PixelBuffer::create(3, 2).value();
    EXPECT_EQ(buffer->baseAddress(), nullptr);
    // Rows hold at least 3 pixels * 4 bytes = 12, whether or not the buffer is locked.
    EXPECT_GE(buffer->bytesPerRow(), 12u);
    buffer->lock();
    // Locks nest, so two locks need two unlocks before baseAddress returns to null. A third unlock
    // leaves the buffer unlocked; it does not count below zero.
    buffer->lock();
    EXPECT_NE(buffer->baseAddress(), nullptr);
    buffer->unlock();
    EXPECT_NE(buffer->baseAddress(), nullptr);
    buffer->unlock();
    EXPECT_EQ(buffer->baseAddress(), nullptr);
    buffer->unlock();
    EXPECT_FALSE(buffer->isLocked());
}

TEST(OnnxModelCheck, ProvesTheDeclaredPictureShapes) {
    const auto bytes = foundation::readFile(testModel("InvertWide")).value();
    const auto model = ml::readOnnxModel(bytes.bytes());
    ASSERT_TRUE(model.ok()) << model.error().message;
    ASSERT_EQ(model.value().opsets.size(), 1u);
    // The model declares exactly one operator set, at version 13.
    EXPECT_EQ(model.value().opsets[0].second, 13);
    const auto checked = ml::checkOnnxModel(model.value());
    ASSERT_TRUE(checked.ok()) << checked.error().message;
    EXPECT_EQ(checked.value().input.dims, (std::vector<std::int64_t>{1, 3, 16, 48}));
    EXPECT_EQ(checked.value().output.name, "out");
    EXPECT_EQ(checked.value().output.dims, (std::vector<std::int64_t>{1, 3, 16, 48}));
    // (9 + 3) * 4 = 48 bytes of weights.
    EXPECT_EQ(checked.value().weightBytes, (9u + 3u) * 4u);
    // 2 * 3 * 16 * 48 * 4 = 18432 bytes, the size of two tensors of the 1x3x16x48 shape at 4 bytes
    // per element.
    EXPECT_EQ(checked.value().valueBytes, 2u * 3u * 16u * 48u * 4u);
}

} // namespace
