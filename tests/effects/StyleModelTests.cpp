// The style list, the store-answer adapter and the provider, run on the bundle's
// own style models.
#include "effects/NSTDemoModel.h"
#include "effects/NSTError.h"
#include "effects/PixelBufferImage.h"
#include "effects/StyleModelProviders.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/FileManager.h"
#include "platform/graphics/BitmapContext.h"
#include "tests/platform/ml/TemporaryFolderEnvironment.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unordered_set>

namespace {

// Registration runs while this file's globals are initialised, before any test starts; the stored
// value itself is never read.
const bool temporaryFolder = mltest::TemporaryFolderEnvironment::registerOnce();

using Status = FirebaseStorageManager::LoadMLModelStatus;

// Builds a file URL to `<VELMORA_BUNDLE_DIR>/bucket/<raw value>.mlmodel`. For MuseModel, whose raw
// value is "Muse", that gives `.../bucket/Muse.mlmodel`. The tests therefore read the models
// shipped in the bundle, not downloaded ones.
foundation::Url bundledModel(NSTDemoModel model) {
    return foundation::Url::fileURL(std::filesystem::path(VELMORA_BUNDLE_DIR) / "bucket" /
                                    (model.rawValue() + ".mlmodel"));
}

// Fills a width x height bitmap with one colour and returns it as an image. Callers use it when
// only the picture's size matters; `noneSkipFirst` stores no alpha.
graphics::ImagePtr solidPicture(int width, int height, graphics::Color color) {
    auto canvas = graphics::BitmapContext::make(width, height, graphics::AlphaInfo::noneSkipFirst);
    canvas->context().fill(graphics::Rect::make(0, 0, width, height), color);
    return canvas->makeImage();
}

// What the download completion handed back. `called` tells "never answered" apart from "answered
// with no provider and no error".
struct Answer {
    bool called = false;
    std::unique_ptr<MLModelProvider> provider;
    std::optional<ModelProviderError> error;
};

// The completion captures the local `answer` by reference. These tests therefore rely on
// handleModelDownload calling it before returning; an answer that came later would not be seen in
// the returned value.
Answer handle(std::optional<foundation::Url> url, Status status, NSTDemoModel model) {
    Answer answer;
    effects::handleModelDownload(
        url, status, model,
        [&](std::unique_ptr<MLModelProvider> p, std::optional<ModelProviderError> e) {
            // A second call still overwrites the first answer, but the test is marked failed.
            EXPECT_FALSE(answer.called) << "answered twice";
            answer = {true, std::move(p), e};
        });
    return answer;
}

// Inserting into a set and comparing its size with 27 catches two cases that share a value, even
// when every raw value round-trips on its own.
TEST(NSTDemoModel, EveryRawValueMapsBackToItsCase) {
    const auto& cases = NSTDemoModel::allCases();
    ASSERT_EQ(cases.size(), 27u);
    std::unordered_set<NSTDemoModel> distinct;
    for (const auto model : cases) {
        // fromRawValue returns an optional, so comparing it with `model` checks both that a case
        // was found and that it is the same one.
        EXPECT_EQ(NSTDemoModel::fromRawValue(model.rawValue()), model) << model.rawValue();
        distinct.insert(model);
    }
    EXPECT_EQ(distinct.size(), 27u);
    EXPECT_EQ(cases.front(), NSTDemoModel::artFilter1);
    EXPECT_EQ(cases[8].rawValue(), "ArtFilter11");
    // Case names and raw values differ here (MuseModel gives "Muse", Avigon gives "AvignonStyle"),
    // so a raw value cannot be derived from the case's name.
    EXPECT_EQ(NSTDemoModel(NSTDemoModel::MuseModel).rawValue(), "Muse");
    EXPECT_EQ(NSTDemoModel(NSTDemoModel::Avigon).rawValue(), "AvignonStyle");
    EXPECT_EQ(cases.back().rawValue(), "WomanStyle");
}

TEST(NSTDemoModel, OtherTextsGiveNoCase) {
    // Lookup is exact. It is case-sensitive, trims nothing and takes no case names, so the empty
    // text, "artfilter1", a trailing space and "MuseModel" all give nothing.
    for (const char* text : {"", "ArtFilter3", "MuseModel", "Avigon", "artfilter1", "ArtFilter1 "})
        EXPECT_FALSE(NSTDemoModel::fromRawValue(text).has_value()) << text;
}

// The generated models must match the table the program reads them with.
TEST(StyleModelLayout, EveryBundledModelTakesItsGroupsNamesAndSize) {
    // Each bundled model is compiled, loaded and compared with the layout table. The ASSERTs end
    // the whole test at the first model that cannot be compiled or loaded.
    for (const auto model : NSTDemoModel::allCases()) {
        const auto layout = effects::styleModelLayout(model);
        const auto compiled = ml::Model::compileModel(bundledModel(model));
        ASSERT_TRUE(compiled.ok()) << model.rawValue() << ": " << compiled.error().message;
        const auto loaded = ml::Model::load(compiled.value());
        ASSERT_TRUE(loaded.ok()) << loaded.error().message;
        const auto& d = loaded.value()->description();
        EXPECT_EQ(d.inputName, layout.inputName) << model.rawValue();
        EXPECT_EQ(d.outputName, layout.outputName) << model.rawValue();
        EXPECT_EQ(d.inputWidth, layout.pixelBufferSize.width) << model.rawValue();
        EXPECT_EQ(d.inputHeight, layout.pixelBufferSize.height) << model.rawValue();
        // Deletes the folder that holds the compiled model, so repeated runs do not fill the
        // temporary folder. It is reached only when both ASSERTs above pass.
        std::filesystem::remove_all(compiled.value().filePath().parent_path());
    }
}

// Every style is downloaded on first use, so their weights together are what a
// person fetches for the whole set; the patterns a model carries must not grow
// it past this.
TEST(StyleModelLayout, AllModelsTogetherStayUnderTwentyMegabytes) {
    // The budget is in decimal bytes, 20'000'000, not 20 × 1024 × 1024. file_size throws if any
    // bundled file is missing, which fails the test rather than undercounting.
    constexpr std::uintmax_t budget = 20'000'000;
    std::uintmax_t total = 0;
    for (const auto model : NSTDemoModel::allCases())
        total += std::filesystem::file_size(bundledModel(model).filePath());
    EXPECT_LT(total, budget);
}

// Spot checks of the layout table. artFilter11's names differ from artFilter10's, Horse takes a
// 480-wide by 640-high buffer, and UdnieModel's output feature is named "128".
TEST(StyleModelLayout, ArtFilter11UsesItsOwnNames) {
    EXPECT_EQ(effects::styleModelLayout(NSTDemoModel::artFilter11).inputName, "myInput");
    EXPECT_EQ(effects::styleModelLayout(NSTDemoModel::artFilter11).outputName, "myOutput");
    EXPECT_EQ(effects::styleModelLayout(NSTDemoModel::artFilter10).inputName, "inputImage");
    EXPECT_EQ(effects::styleModelLayout(NSTDemoModel::Horse).pixelBufferSize,
              (graphics::Size{480, 640}));
    EXPECT_EQ(effects::styleModelLayout(NSTDemoModel::UdnieModel).outputName, "128");
}

// One row of the status table: the name used in the test's label, the status fed in, and the error
// expected, or nullopt when none is.
struct StatusWithoutFile {
    const char* name;
    Status status;
    std::optional<ModelProviderError> error;
};

// Lets gtest label each parameter by the row's name instead of printing its raw bytes. gtest finds
// this overload by lookup in the row type's namespace.
void PrintTo(const StatusWithoutFile& row, std::ostream* os) {
    *os << row.name;
}

class AnswerWithoutFile : public ::testing::TestWithParam<StatusWithoutFile> {};

// With no URL, only the status decides. The completion is expected to run once with no provider.
// Even the success statuses (DownloadSuccess, ModelExisted) give no error and also no provider.
TEST_P(AnswerWithoutFile, StatusAlonePicksTheError) {
    const auto answer = handle(std::nullopt, GetParam().status, NSTDemoModel::artFilter1);
    EXPECT_TRUE(answer.called);
    EXPECT_EQ(answer.provider, nullptr);
    EXPECT_EQ(answer.error, GetParam().error);
}

// The final lambda names each instance after its row, e.g.
// `Statuses/AnswerWithoutFile.StatusAlonePicksTheError/DownloadTimeOut`.
INSTANTIATE_TEST_SUITE_P(
    Statuses, AnswerWithoutFile,
    ::testing::Values(StatusWithoutFile{"DownloadFailed", Status::DownloadFailed,
                                        ModelProviderError::FailedToDownloadMLModle},
                      StatusWithoutFile{"DownloadTimeOut", Status::DownloadTimeOut,
                                        ModelProviderError::FailedToDownloadMLModle_TimeOut},
                      StatusWithoutFile{
                          "NoInternetConnection", Status::NoInternetConnection,
                          ModelProviderError::FailedToDownloadMLModle_NoInternetConnection},
                      StatusWithoutFile{"DownloadSuccess", Status::DownloadSuccess, std::nullopt},
                      StatusWithoutFile{"ModelExisted", Status::ModelExisted, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// A readable model at the URL is used even though the status says the download failed. The
// provider carries Lion's layout names, "image" in and "stylizedImage" out, and there is no error.
TEST(HandleModelDownload, TheFileDecidesOverAFailedStatus) {
    const auto answer =
        handle(bundledModel(NSTDemoModel::Lion), Status::DownloadFailed, NSTDemoModel::Lion);
    ASSERT_TRUE(answer.called);
    ASSERT_NE(answer.provider, nullptr);
    EXPECT_FALSE(answer.error.has_value());
    EXPECT_EQ(answer.provider->inputName, "image");
    EXPECT_EQ(answer.provider->outputName, "stylizedImage");
}

// Writes an HTML page under the model's file name, as a failed download could leave behind. The
// handler is expected to refuse it with FailedToCreate_MLMoldelc_Or_MLModel, rename it to
// `<path>.refused` and print two console lines.
TEST(HandleModelDownload, AFileThatIsNoModelFailsToCreateSaysSoAndIsSetAside) {
    const auto documents =
        foundation::FileManager::defaultManager().documentsDirectory(true).value();
    const auto path = documents / "ArtFilter2.mlmodel";
    auto aside = path;
    aside += ".refused";
    std::ofstream(path) << "<html>Service Unavailable</html>";
    foundation::ConsoleCapture console;
    const auto answer =
        handle(foundation::Url::fileURL(path), Status::ModelExisted, NSTDemoModel::artFilter2);
    // Both names are checked before cleanup removes them. Cleanup comes before the expectations,
    // so the ASSERT on the console lines cannot return early and leave files in the documents
    // folder.
    const bool keptAside = std::filesystem::exists(aside) && !std::filesystem::exists(path);
    std::filesystem::remove(path);
    std::filesystem::remove(aside);
    EXPECT_EQ(answer.provider, nullptr);
    EXPECT_EQ(answer.error, ModelProviderError::FailedToCreate_MLMoldelc_Or_MLModel);
    EXPECT_TRUE(keptAside) << "the store would answer the broken file forever";
    ASSERT_EQ(console.lines().size(), 2u);
    EXPECT_TRUE(console.lines()[0].starts_with("** createCorrespondingModelProvider: "))
        << console.lines()[0];
    EXPECT_TRUE(console.lines()[1].find(" set aside as ") != std::string::npos)
        << console.lines()[1];
}

TEST(HandleModelDownload, AModelOfAnotherGroupFailsToCreateNothingElse) {
    // Muse's file under artFilter1's names: loads, then cannot take the input.
    const auto answer = handle(bundledModel(NSTDemoModel::MuseModel), Status::ModelExisted,
                               NSTDemoModel::artFilter1);
    // Creation succeeds, so the mismatch only appears at predict. The test expects that error not
    // to be one of the NSTError kinds: nstError gives nullopt for it.
    ASSERT_NE(answer.provider, nullptr);
    const auto styled = answer.provider->predict(*solidPicture(100, 80, {0.2, 0.4, 0.6, 1}));
    ASSERT_FALSE(styled.ok());
    EXPECT_FALSE(effects::nstError(styled.error()).has_value()) << styled.error().message;
}

// A 1000 x 700 photo is expected back at exactly 1000 x 700 pixels and scale 1, whatever buffer
// size the model itself takes.
TEST(MLModelProvider, StylesAPictureBackToItsOwnSize) {
    auto provider = effects::createCorrespondingModelProvider(
        bundledModel(NSTDemoModel::artFilter12), NSTDemoModel::artFilter12);
    ASSERT_TRUE(provider.ok()) << provider.error().message;
    const auto photo = solidPicture(1000, 700, {0.8, 0.5, 0.2, 1});
    const auto styled = provider.value()->predict(*photo);
    ASSERT_TRUE(styled.ok()) << styled.error().message;
    EXPECT_EQ(styled.value()->pixelSize(), (graphics::Size{1000, 700}));
    EXPECT_EQ(styled.value()->scale(), 1);
}

// Counts entries in the temporary folder whose names start with "velmora-compiled-", before and
// after three creations. The counts must be equal, so each creation is expected to remove its
// compiled copy. The count assumes nothing else creates such folders meanwhile.
TEST(MLModelProvider, LeavesNoCompiledCopyInTheTemporaryFolder) {
    const auto compiledFolders = [] {
        int count = 0;
        for (const auto& entry :
             std::filesystem::directory_iterator(std::filesystem::temp_directory_path()))
            count += entry.path().filename().string().starts_with("velmora-compiled-");
        return count;
    };
    const int before = compiledFolders();
    for (int run = 0; run < 3; ++run)
        ASSERT_TRUE(effects::createCorrespondingModelProvider(bundledModel(NSTDemoModel::MuseModel),
                                                              NSTDemoModel::MuseModel)
                        .ok());
    EXPECT_EQ(compiledFolders(), before);
}

// outputName is changed after creation to a feature the model does not produce. predict must then
// fail, with the wanted name quoted in the message.
TEST(MLModelProvider, AnOutputUnderAnotherNameIsAnError) {
    auto provider = effects::createCorrespondingModelProvider(
        bundledModel(NSTDemoModel::CandyModel), NSTDemoModel::CandyModel);
    ASSERT_TRUE(provider.ok());
    provider.value()->outputName = "outputImage";
    const auto styled = provider.value()->predict(*solidPicture(64, 64, {1, 1, 1, 1}));
    ASSERT_FALSE(styled.ok());
    EXPECT_NE(styled.error().message.find("\"outputImage\""), std::string::npos);
}

// withoutBitmap gives a 50 x 50 image with no pixels. predict must fail with an error that
// nstError maps back to resizeError.
TEST(MLModelProvider, APictureWithoutPixelsCannotBeResized) {
    auto provider = effects::createCorrespondingModelProvider(
        bundledModel(NSTDemoModel::UdnieModel), NSTDemoModel::UdnieModel);
    ASSERT_TRUE(provider.ok());
    const auto styled = provider.value()->predict(*graphics::Image::withoutBitmap({50, 50}));
    ASSERT_FALSE(styled.ok());
    EXPECT_EQ(effects::nstError(styled.error()), NSTError::resizeError);
}

// Each feature provider exposes exactly one feature under the name it was given. That name returns
// the very buffer passed in; any other name returns nullopt.
TEST(MLModelProviderFeatures, OfferOneBufferUnderOneName) {
    auto buffer = ml::PixelBuffer::create(2, 2).value();
    const MLModelProviderInput input(buffer, "input1");
    EXPECT_EQ(input.featureNames(), std::set<std::string>{"input1"});
    EXPECT_EQ(input.featureValueForName("input1")->imageBufferValue(), buffer);
    EXPECT_FALSE(input.featureValueForName("output1").has_value());
    const MLModelProviderOutput output(buffer, "128");
    EXPECT_EQ(output.featureNames(), std::set<std::string>{"128"});
    EXPECT_FALSE(output.featureValueForName("input.1").has_value());
}

// makeError wraps an NSTError so that nstError recovers it. A plain foundation::Error is not
// recognised, even when its text reads like one.
TEST(NSTError, DescriptionsAreTheirTexts) {
    EXPECT_EQ(effects::localizedDescription(NSTError::unknown), "Unknown error");
    EXPECT_EQ(effects::localizedDescription(NSTError::pixelBufferError),
              "Pixel Buffer conversion failed");
    EXPECT_EQ(effects::localizedDescription(NSTError::predictionError), "CoreML prediction failed");
    EXPECT_EQ(effects::nstError(effects::makeError(NSTError::assetPathError)),
              NSTError::assetPathError);
    EXPECT_FALSE(effects::nstError(foundation::Error("Resizing failed, sort of")).has_value());
}

// A 5 x 3 picture of red 1, green 0.5, blue 0 goes into a pixel buffer and back. The size must
// survive both ways.
TEST(PixelBufferImage, KeepsColoursThroughABufferAndBack) {
    const auto picture = solidPicture(5, 3, {1, 0.5, 0, 1});
    auto buffer = effects::pixelBuffer(*picture);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->width(), 5);
    EXPECT_EQ(buffer->height(), 3);
    {
        // The lock is scoped so that it is released before the buffer is converted back below.
        ml::PixelBufferLock lock(*buffer);
        // Reads the pixel at row 2, column 4, four bytes per pixel. Rows are stepped by
        // bytesPerRow, not by 5 × 4, since rows may be padded.
        const std::uint8_t* p = buffer->baseAddress() + 2 * buffer->bytesPerRow() + 4 * 4;
        EXPECT_EQ(p[0], 255);
        EXPECT_EQ(p[1], 255);
        // Green 0.5 × 255 = 127.5 may round either way, hence the tolerance of 1.
        EXPECT_NEAR(p[2], 128, 1);
        EXPECT_EQ(p[3], 0);
    }
    const auto back = effects::imageFromPixelBuffer(*buffer);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->pixelSize(), (graphics::Size{5, 3}));
    // In the image read back, byte 2 of a pixel holds 255 and byte 0 holds 0, so its byte order
    // differs from the buffer's.
    const std::uint8_t* q = back->bitmap()->row(1);
    EXPECT_EQ(q[2], 255);
    EXPECT_EQ(q[0], 0);
}

} // namespace
