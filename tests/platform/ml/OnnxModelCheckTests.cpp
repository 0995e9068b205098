// The model checker on files written by hand: each way a file can lie to the
// network builder is refused before the builder sees it, and every operator the
// checker knows is accepted and then built and run by the runtime.
#include "platform/foundation/DataFiles.h"
#include "platform/ml/Model.h"
#include "platform/ml/OnnxModelCheck.h"
#include "tests/platform/ml/OnnxFixtures.h"
#include "tests/platform/ml/TemporaryFolderEnvironment.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

// Running the registration from a namespace-scope initializer adds the environment before any test
// starts. The bool exists only to make that call.
const bool temporaryFolder = mltest::TemporaryFolderEnvironment::registerOnce();

using namespace onnxfix;
using foundation::ErrorKind;

// Input "in" and output "out", both 1x3x8x8, around the nodes and weights given.
std::string picture8(const std::vector<Message>& nodes, const std::vector<Message>& weights = {},
                     std::int64_t outHeight = 8, std::int64_t outWidth = 8) {
    // outHeight and outWidth let a row declare an output size other than the input's 8x8, for
    // operators that change it or for rows that must disagree with it.
    return model(
        graph(nodes, {picture("in", 8, 8)}, {picture("out", outHeight, outWidth)}, weights));
}

// A convolution of the weights "w" whose kernel is `kernel`.
Message conv(std::vector<Message> attributes, std::vector<std::int64_t> kernel = {1, 1}) {
    // kernel_shape is appended after the caller's attributes, so it is always the node's last
    // attribute.
    attributes.push_back(ints("kernel_shape", kernel));
    return node("Conv", {"in", "w"}, {"out"}, attributes);
}

// Runs both stages the product runs. VELMORA_TRY returns a parse error at once, so a parse failure
// and a check failure both reach the caller in one Result.
foundation::Result<ml::CheckedOnnxModel> check(const std::string& file) {
    // The span views the string's bytes without copying; file outlives every use here.
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
    const auto model = VELMORA_TRY(ml::readOnnxModel(bytes));
    return ml::checkOnnxModel(model);
}

// One refused file: name is the test's name, kind the expected error kind, and messagePart a
// substring the error message must contain.
struct Refused {
    const char* name;
    std::string file;
    ErrorKind kind;
    const char* messagePart;
};

// Makes gtest print a row by its name instead of dumping the file bytes.
void PrintTo(const Refused& row, std::ostream* os) {
    *os << row.name;
}

class OnnxModelCheckRefuses : public ::testing::TestWithParam<Refused> {};

TEST_P(OnnxModelCheckRefuses, WithAMessage) {
    const auto checked = check(GetParam().file);
    // ASSERT rather than EXPECT, because error() is only read once failure is known.
    ASSERT_FALSE(checked.ok()) << GetParam().name;
    EXPECT_EQ(checked.error().kind, GetParam().kind) << checked.error().message;
    EXPECT_NE(checked.error().message.find(GetParam().messagePart), std::string::npos)
        << checked.error().message;
}

// Three output and three input channels with a 1x1 kernel. This fits the three-channel picture and
// conv's default kernel, so each row using it differs only in the attribute under test.
const Message w3 = filled("w", {3, 3, 1, 1}, 0.5f);

// Expected numbers follow from the shapes. 1x3x512x512 floats is 786432 values times 4 = 3145728
// bytes. 1x3x8x8 floats is 192 times 4 = 768 bytes. The typed row declares dims {3} but writes
// only two field-4 floats. A stride-2 1x1 conv halves 8x8 to 4x4, which Add cannot combine with
// 8x8. Reflect pads of 8 on an 8-high picture would declare 16x8. The last argument names each
// test after its row.
INSTANTIATE_TEST_SUITE_P(
    Files, OnnxModelCheckRefuses,
    ::testing::Values(
        // A 1x3x512x512 weight holding 12 bytes: the builder would read 3 MiB past them.
        Refused{"RawWeightsShorterThanTheirShape",
                model(graph({node("Add", {"in", "k"}, {"out"})}, {picture("in", 512, 512)},
                            {picture("out", 512, 512)},
                            {rawTensor("k", 1, {1, 3, 512, 512}, std::string(12, '\1'))})),
                ErrorKind::corrupt, "need 3145728 bytes and hold 12"},
        Refused{"TypedWeightsShorterThanTheirShape",
                picture8({node("Mul", {"in", "k"}, {"out"})},
                         {Message().varint(1, 3).varint(2, 1).bytes(8, "k").fixed32(4, 1.f).fixed32(
                             4, 2.f)}),
                ErrorKind::corrupt, "need 3 values and hold 2"},
        Refused{"WeightsStoredTwice",
                picture8({node("Mul", {"in", "k"}, {"out"})},
                         {floats("k", {1}, {2.f}).fixed32(4, 2.f)}),
                ErrorKind::corrupt, "two ways"},
        Refused{
            "WeightsOfAnotherType",
            picture8({node("Mul", {"in", "k"}, {"out"})}, {rawTensor("k", 11, {1}, "12345678")}),
            ErrorKind::unsupported, "data type 11"},
        Refused{"DimensionsBeyondTheRuntime",
                picture8({node("Mul", {"in", "k"}, {"out"})},
                         {rawTensor("k", 1, {1ll << 40, 1ll << 40}, "")}),
                ErrorKind::corrupt, "impossible dimensions"},
        Refused{"ConstantShorterThanItsShape",
                picture8({node("Constant", {}, {"k"},
                               {tensorAttribute("value", rawTensor("", 1, {1, 3, 8, 8}, "abcd"))}),
                          node("Add", {"in", "k"}, {"out"})}),
                ErrorKind::corrupt, "need 768 bytes and hold 4"},
        Refused{"GroupOfZero", picture8({conv({integer("group", 0)})}, {w3}), ErrorKind::corrupt,
                "in 0 groups"},
        Refused{"GroupThatDoesNotDivideTheChannels",
                picture8({conv({integer("group", 2)})}, {filled("w", {4, 1, 1, 1}, 1)}),
                ErrorKind::corrupt, "in 2 groups"},
        Refused{"WeightsForOtherChannels", picture8({conv({})}, {filled("w", {3, 2, 1, 1}, 1)}),
                ErrorKind::corrupt, "do not fit 3 input channels"},
        Refused{"StrideOfZero", picture8({conv({ints("strides", {0, 1})})}, {w3}),
                ErrorKind::corrupt, "must be at least 1"},
        Refused{"DilationOfZero", picture8({conv({ints("dilations", {1, 0})})}, {w3}),
                ErrorKind::corrupt, "must be at least 1"},
        Refused{"NegativePads", picture8({conv({ints("pads", {0, -1, 0, 0})})}, {w3}),
                ErrorKind::corrupt, "out of range"},
        Refused{"KernelShapeOtherThanTheWeights", picture8({conv({}, {3, 3})}, {w3}),
                ErrorKind::corrupt, "differs from the weights'"},
        Refused{"KernelLargerThanThePicture",
                picture8({conv({}, {9, 9})}, {filled("w", {3, 3, 9, 9}, 1)}), ErrorKind::corrupt,
                "larger than the input"},
        Refused{"WeightsComputedByTheGraph", picture8({node("Conv", {"in", "in"}, {"out"})}),
                ErrorKind::unsupported, "weights stored in the file"},
        Refused{
            "ShapesThatDoNotCombine",
            picture8({conv({ints("strides", {2, 2})}), node("Add", {"in", "c"}, {"out"})}, {w3}),
            ErrorKind::corrupt, "before anything makes it"},
        Refused{"AddOfPicturesOfTwoSizes",
                picture8({node("Conv", {"in", "w"}, {"half"},
                               {ints("strides", {2, 2}), ints("kernel_shape", {1, 1})}),
                          node("Add", {"in", "half"}, {"out"})},
                         {w3}),
                ErrorKind::corrupt, "cannot combine values of shapes 1x3x8x8 and 1x3x4x4"},
        Refused{"ConcatOfPicturesOfTwoSizes",
                picture8({node("Conv", {"in", "w"}, {"half"},
                               {ints("strides", {2, 2}), ints("kernel_shape", {1, 1})}),
                          node("Concat", {"in", "half"}, {"out"}, {integer("axis", 1)})},
                         {w3}),
                ErrorKind::corrupt, "joins values"},
        Refused{"ConcatOnAnAxisThatIsNot",
                picture8({node("Concat", {"in", "in"}, {"out"}, {integer("axis", 4)})}),
                ErrorKind::corrupt, "axis 4"},
        Refused{"AValueMadeTwice",
                picture8({node("Relu", {"in"}, {"out"}), node("Relu", {"in"}, {"out"})}),
                ErrorKind::corrupt, "made twice"},
        Refused{"AnOperatorTheRuntimeLacks",
                picture8({node("Tile", {"in", "r"}, {"out"})}, {int64s("r", {1, 1, 1, 1})}),
                ErrorKind::unsupported, "cannot build the operator Tile"},
        Refused{"AnAttributeTheOperatorLacks",
                picture8({node("Relu", {"in"}, {"out"}, {integer("alpha", 1)})}),
                ErrorKind::unsupported, "attribute \"alpha\""},
        Refused{
            "ResizeByZero",
            picture8({node("Resize", {"in", "", "s"}, {"out"})}, {floats("s", {4}, {1, 1, 0, 2})}),
            ErrorKind::corrupt, "out of range"},
        Refused{"ReflectPadsWiderThanThePicture",
                picture8({node("Pad", {"in", "p"}, {"out"}, {text("mode", "reflect")})},
                         {int64s("p", {0, 0, 8, 0, 0, 0, 0, 0})}, 16, 8),
                ErrorKind::corrupt, "cannot reflect"},
        Refused{"SliceOfNothing",
                picture8({node("Slice", {"in", "a", "b", "x"}, {"out"})},
                         {int64s("a", {5}), int64s("b", {5}), int64s("x", {3})}),
                ErrorKind::corrupt, "slices nothing"},
        Refused{"DepthToSpaceOfThreeChannels",
                picture8({node("DepthToSpace", {"in"}, {"out"}, {integer("blocksize", 2)})}),
                ErrorKind::corrupt, "do not fit"},
        Refused{"OutputDeclaredOtherThanMade", picture8({node("Relu", {"in"}, {"out"})}, {}, 9, 8),
                ErrorKind::corrupt, "declared 1x3x9x8 but is 1x3x8x8"},
        Refused{"OutputThatIsNoPicture", picture8({conv({})}, {filled("w", {2, 3, 1, 1}, 1)}),
                ErrorKind::unsupported, "not a picture"},
        Refused{"AttributeOfTwoKinds",
                picture8({node("Softmax", {"in"}, {"out"}, {integer("axis", 1).fixed32(2, 1.f)})}),
                ErrorKind::corrupt, "two kinds"},
        Refused{"TwoGraphs",
                model(graph({node("Relu", {"in"}, {"out"})}, {picture("in", 8, 8)},
                            {picture("out", 8, 8)}))
                    .append(Message().message(7, Message().bytes(2, "second")).str()),
                ErrorKind::corrupt, "field 7 twice"},
        Refused{"WeightsStoredElsewhere",
                picture8({node("Mul", {"in", "k"}, {"out"})},
                         {Message().varint(1, 1).varint(2, 1).bytes(8, "k").varint(14, 1)}),
                ErrorKind::unsupported, "outside the file"},
        Refused{"AnOlderOperatorSet",
                model(graph({node("Relu", {"in"}, {"out"})}, {picture("in", 8, 8)},
                            {picture("out", 8, 8)}),
                      9),
                ErrorKind::unsupported, "operator set 9"}),
    [](const auto& info) { return std::string(info.param.name); });

// Accepted graphs are built and run by the runtime: the checker never lets through
// what it cannot prove, nor refuses what the runtime builds.
struct Accepted {
    // Only the file: rows here must pass the check and run.
    const char* name;
    std::string file;
};

void PrintTo(const Accepted& row, std::ostream* os) {
    *os << row.name;
}

class OnnxModelCheckAccepts : public ::testing::TestWithParam<Accepted> {
protected:
    // The error_code overload makes removal quietly do nothing when write never set a folder or
    // the folder is already gone.
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    // mkdtemp replaces XXXXXX in place, so the pattern must be a writable std::string. Each call
    // gives the row its own folder, which TearDown removes.
    std::filesystem::path write(const std::string& bytes) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "velmora-onnx-XXXXXX").string();
        EXPECT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        const auto path = m_folder / "Fixture.mlmodel";
        // The temporary ofstream is destroyed at the end of this statement, which flushes and
        // closes the file before compileModel reads it.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

private:
    std::filesystem::path m_folder;
};

// Checks the file, compiles it from a file URL, loads the result and predicts once on an 8x8
// picture named "in". It then compares the "out" picture's size with the shape the checker proved,
// so checker and runtime must agree.
TEST_P(OnnxModelCheckAccepts, AndTheRuntimeRunsIt) {
    const auto checked = check(GetParam().file);
    ASSERT_TRUE(checked.ok()) << checked.error().message;
    const auto compiled = ml::Model::compileModel(foundation::Url::fileURL(write(GetParam().file)));
    ASSERT_TRUE(compiled.ok()) << compiled.error().message;
    const auto model = ml::Model::load(compiled.value());
    // The compiled form is removed before the load result is asserted, so a failed load does not
    // leave it behind.
    ml::Model::removeCompiledModel(compiled.value());
    ASSERT_TRUE(model.ok()) << model.error().message;
    auto buffer = ml::PixelBuffer::create(8, 8).value();
    std::map<std::string, ml::FeatureValue> values;
    values.emplace("in", ml::FeatureValue::withPixelBuffer(buffer));
    const auto output = model.value()->prediction(ml::DictionaryFeatureProvider(values));
    ASSERT_TRUE(output.ok()) << output.error().message;
    const auto picture = output.value()->featureValueForName("out")->imageBufferValue();
    // Checked dims are batch, channels, height, width: index 3 is the width, index 2 the height.
    EXPECT_EQ(picture->width(), checked.value().output.dims[3]);
    EXPECT_EQ(picture->height(), checked.value().output.dims[2]);
}

// Declared output sizes are derived from the attributes. The grouped conv has dilation 2 on a
// 3-kernel, an extent of 5, and pads 2+2, so (8 + 4 - 5) / 2 + 1 = 4. ConvTranspose gives (8 - 1)
// * 2 + 2 = 16. Pad adds 1 on each side of H and W, making 10x10; Slice keeps 1..9 by 1..5, 8x4;
// Concat on axis 3 makes 8x8. DepthToSpace with block 2 turns 12 channels at 8x8 into 3 at 16x16.
INSTANTIATE_TEST_SUITE_P(
    Operators, OnnxModelCheckAccepts,
    ::testing::Values(
        Accepted{
            "GroupedDilatedStridedConvWithBias",
            picture8({node("Conv", {"in", "w", "b"}, {"out"},
                           {integer("group", 3), ints("dilations", {2, 2}), ints("strides", {2, 2}),
                            ints("pads", {2, 2, 2, 2}), ints("kernel_shape", {3, 3})})},
                     {filled("w", {3, 1, 3, 3}, 0.1f), floats("b", {3}, {1, 2, 3})}, 4, 4)},
        Accepted{"ConvTranspose",
                 picture8({node("ConvTranspose", {"in", "w"}, {"out"},
                                {ints("strides", {2, 2}), ints("kernel_shape", {2, 2})})},
                          {filled("w", {3, 3, 2, 2}, 0.25f)}, 16, 16)},
        Accepted{"ArithmeticAndActivations",
                 picture8({node("Tanh", {"in"}, {"t"}), node("Exp", {"t"}, {"e"}),
                           node("Abs", {"e"}, {"a"}), node("Sqrt", {"a"}, {"s"}),
                           node("Sigmoid", {"s"}, {"g"}), node("Div", {"g", "k"}, {"d"}),
                           node("Sub", {"d", "c"}, {"m"}),
                           node("LeakyRelu", {"m"}, {"l"}, {real("alpha", 0.2f)}),
                           node("Mul", {"l", "l"}, {"q"}), node("Relu", {"q"}, {"out"})},
                          {floats("k", {1}, {0.5f}), floats("c", {1, 3, 1, 1}, {1, 2, 3})})},
        Accepted{"ResizeBySizesAndByScales",
                 picture8({node("Resize", {"in", "", "", "z"}, {"big"}, {text("mode", "nearest")}),
                           node("Resize", {"big", "roi", "s"}, {"out"},
                                {text("mode", "linear"),
                                 text("coordinate_transformation_mode", "half_pixel")})},
                          {int64s("z", {1, 3, 16, 16}), floats("roi", {0}, {}),
                           floats("s", {4}, {1, 1, 0.5f, 0.5f})})},
        Accepted{"PadsSliceAndConcat",
                 picture8({node("Pad", {"in", "p"}, {"padded"}, {text("mode", "edge")}),
                           node("Slice", {"padded", "a", "b", "x"}, {"cut"}),
                           node("Concat", {"cut", "cut"}, {"out"}, {integer("axis", 3)})},
                          {int64s("p", {0, 0, 1, 1, 0, 0, 1, 1}), int64s("a", {1, 1}),
                           int64s("b", {9, 5}), int64s("x", {2, 3})},
                          8, 8)},
        Accepted{"SoftmaxInstanceNormalizationDepthToSpace",
                 picture8({node("Softmax", {"in"}, {"soft"}, {integer("axis", 1)}),
                           node("InstanceNormalization", {"soft", "g", "h"}, {"norm"},
                                {real("epsilon", 1e-5f)}),
                           node("Conv", {"norm", "w"}, {"deep"}, {ints("kernel_shape", {1, 1})}),
                           node("DepthToSpace", {"deep"}, {"out"}, {integer("blocksize", 2)})},
                          {floats("g", {3}, {1, 1, 1}), floats("h", {3}, {0, 0, 0}),
                           filled("w", {12, 3, 1, 1}, 0.1f)},
                          16, 16)},
        Accepted{"ConstantNode", picture8({node("Constant", {}, {"k"},
                                                {tensorAttribute("value", floats("", {1}, {3.f}))}),
                                           node("Mul", {"in", "k"}, {"out"})})}),
    [](const auto& info) { return std::string(info.param.name); });

// Style models with 32 bits flipped on which the network builder crashed (SIGSEGV)
// before the checker existed; kept with the fuzzer's corpus.
TEST(OnnxModelCheck, RefusesDamagedModelsThatCrashedTheBuilder) {
    // Damaged files kept next to the fuzzer's inputs, read from the source tree at test time.
    const auto corpus =
        std::filesystem::path(VELMORA_SOURCE_DIR) / "fuzz" / "corpus" / "model_check";
    for (const char* name :
         {"crashed-ArtFilter15-flipped", "crashed-Muse-flipped", "crashed-OldManStyle-flipped"}) {
        const auto bytes = foundation::readFile(corpus / name);
        ASSERT_TRUE(bytes.ok()) << name;
        const auto model = ml::readOnnxModel(bytes.value().bytes());
        // A file that fails to parse is wrapped as a failed check result, so refusal at either
        // stage satisfies the expectation.
        const auto checked = model ? ml::checkOnnxModel(model.value())
                                   : foundation::Result<ml::CheckedOnnxModel>(model.error());
        EXPECT_FALSE(checked.ok()) << name;
    }
}

} // namespace
