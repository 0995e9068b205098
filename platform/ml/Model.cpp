/*
 * Turns a checked ONNX file into a runnable OpenCV DNN network and runs pictures through it.
 * compileModel() reads and proves the file, then writes the unchanged graph bytes and a small JSON
 * description into a fresh temporary folder. load() reads both back, proves the graph again,
 * requires the stored description to equal the proven one, and only then builds the network. A
 * Model owns a Network that holds the net, its description and a mutex, so prediction() may be
 * called from several threads while forward passes run one at a time. Pictures travel as ARGB
 * pixel buffers, converted to and from planar float blobs around each run.
 */
#include "platform/ml/Model.h"

#include "platform/foundation/DataFiles.h"
#include "platform/ml/OnnxModelCheck.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <opencv2/core.hpp>
#include <opencv2/core/utils/logger.hpp>
#include <opencv2/dnn.hpp>

namespace ml {

namespace {

using foundation::Error;
using foundation::ErrorKind;
using foundation::Result;
using foundation::Url;

// compileModel() writes the graph and the description under these two names, and load() reads them
// back by the same names.
constexpr const char* graphFileName = "model.onnx";
constexpr const char* descriptionFileName = "description.json";
// removeCompiledModel() deletes only folders that carry this extension and sit in a folder with
// this prefix, so both must stay in step with makeCompiledFolder().
constexpr const char* compiledExtension = ".mlmodelc";
constexpr const char* compiledFolderPrefix = "velmora-compiled-";
// Reads the input dims as N, C, H, W, so the width is dims[3] and the height dims[2]: a
// 1x3x256x512 input gives width 512 and height 256.
Result<ModelDescription> describe(const CheckedOnnxModel& checked) {
    const auto& input = checked.input;
    const auto& dims = input.dims;
    // A batch other than 1 or a channel count other than 3 is refused as unsupported; nothing is
    // reshaped.
    if (dims[0] != 1 || dims[1] != 3)
        return Error(ErrorKind::unsupported,
                     "the input \"" + input.name + "\" is not a float picture of shape 1x3xHxW");
    // Either side above PixelBuffer::maximumSide is refused, and the message gives width first:
    // dims 1x3x4000x6000 read as "6000 x 4000 pixels".
    if (dims[2] > PixelBuffer::maximumSide || dims[3] > PixelBuffer::maximumSide)
        return Error(ErrorKind::tooLarge, "the input \"" + input.name + "\" is " +
                                              std::to_string(dims[3]) + " x " +
                                              std::to_string(dims[2]) + " pixels");
    return ModelDescription{input.name, checked.output.name, static_cast<int>(dims[3]),
                            static_cast<int>(dims[2])};
}

// Builds the net in memory from the file's bytes and pins it to OpenCV's own backend on the CPU.
// An OpenCV exception becomes an unsupported error, and a net that parses but comes out empty
// becomes a corrupt one.
Result<cv::dnn::Net> buildNetwork(const std::vector<std::uint8_t>& bytes) {
    // Failures come back as error values; OpenCV's own log would only repeat them
    // on stderr, outside the program's console.
    static std::once_flag quiet;
    // call_once changes the log level a single time, even when several threads build networks at
    // once.
    std::call_once(quiet,
                   [] { cv::utils::logging::setLogLevel(cv::utils::logging::LOG_LEVEL_SILENT); });
    try {
        cv::dnn::Net net =
            cv::dnn::readNetFromONNX(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        if (net.empty())
            return Error(ErrorKind::corrupt, "the graph builds no network");
        net.setPreferableBackend(cv::dnn::DNN_BACKEND_OPENCV);
        net.setPreferableTarget(cv::dnn::DNN_TARGET_CPU);
        return net;
    } catch (const cv::Exception& e) {
        return Error(ErrorKind::unsupported, "the runtime cannot build the graph: " + e.msg);
    }
}

// What the runtime needs to know of a file, once it is proven safe to build.
Result<ModelDescription> checkedDescription(std::span<const std::uint8_t> bytes) {
    const auto model = VELMORA_TRY(readOnnxModel(bytes));
    const auto checked = VELMORA_TRY(checkOnnxModel(
        model, {.memoryBytes = Model::memoryLimitBytes, .maximumSide = PixelBuffer::maximumSide}));
    return describe(checked);
}

// Tests for a regular file first, so a missing path or a folder yields notFound with the path; the
// read itself is given fileSizeLimitBytes as its limit.
Result<std::vector<std::uint8_t>> readBytes(const std::filesystem::path& path) {
    std::error_code error;
    // With the error_code overload, is_regular_file does not throw, and a path that cannot be
    // examined counts as not a file.
    if (!std::filesystem::is_regular_file(path, error))
        return Error(ErrorKind::notFound, "no model file at " + path.string());
    auto data = foundation::readFile(path, Model::fileSizeLimitBytes);
    if (!data)
        return std::move(data).error();
    return std::move(data).value().takeBytes();
}

// mkdtemp replaces the six X's in pattern in place with a unique suffix and creates that folder
// with owner-only access; the "<baseName>.mlmodelc" folder is then made inside it, so a base
// "mosaic" gives "<temp>/<prefix>a1B2c3/mosaic.mlmodelc".
Result<std::filesystem::path> makeCompiledFolder(const std::string& baseName) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / (std::string(compiledFolderPrefix) + "XXXXXX"))
            .string();
    // mkdtemp edits its argument, which is why it gets the string's writable buffer; pattern then
    // holds the real folder name.
    if (!mkdtemp(pattern.data()))
        return Error(ErrorKind::io, "cannot make a temporary folder for the compiled model");
    const auto folder = std::filesystem::path(pattern) / (baseName + compiledExtension);
    std::error_code error;
    std::filesystem::create_directory(folder, error);
    if (error)
        return Error(ErrorKind::io, folder.string() + ": " + error.message());
    return folder;
}

// The compiled form lives in a private temporary folder until it is loaded, and a
// load proves it again: it is written plainly, not flushed to the disk, which
// would cost more than proving and building the model together.
Result<void> writeCompiled(const std::filesystem::path& path, const void* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    // The stream is closed before it is tested, so an error that only shows when buffered data is
    // written out at close is still caught.
    out.close();
    if (!out)
        return Error(ErrorKind::io, "cannot write " + path.string());
    return {};
}

// ARGB bytes to planar RGB floats 0...255.
cv::Mat blobFromBuffer(const PixelBuffer& buffer) {
    // Each pixel is four bytes with alpha first, so bytes 1, 2 and 3 are red, green and blue, and
    // alpha is dropped. Rows are stepped by bytesPerRow(), which can be more than 4 * w.
    const int w = buffer.width(), h = buffer.height();
    cv::Mat blob(std::vector<int>{1, 3, h, w}, CV_32F);
    // Each plane is a contiguous h * w float array inside the 1x3xHxW blob, so pixel (x, y) is at
    // y * w + x in every plane: with w = 4, pixel (1, 2) is index 9.
    float* r = blob.ptr<float>(0, 0);
    float* g = blob.ptr<float>(0, 1);
    float* b = blob.ptr<float>(0, 2);
    const std::uint8_t* base = buffer.baseAddress();
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* p = base + y * buffer.bytesPerRow();
        for (int x = 0; x < w; ++x, p += 4) {
            const int i = y * w + x;
            r[i] = p[1];
            g[i] = p[2];
            b[i] = p[3];
        }
    }
    return blob;
}

// Clamps to 0...255, then rounds to nearest with halves away from zero: 127.5 gives 128, -3 gives
// 0 and 300 gives 255.
std::uint8_t toByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f)));
}

// The buffer's size comes from the output blob, so it can differ from the input's size. Alpha is
// set to 255, making every pixel opaque, and the buffer stays locked while its bytes are written.
Result<PixelBufferPtr> bufferFromBlob(const cv::Mat& blob) {
    const int h = blob.size[2], w = blob.size[3];
    auto buffer = VELMORA_TRY(PixelBuffer::create(w, h));
    PixelBufferLock lock(*buffer);
    const float* r = blob.ptr<float>(0, 0);
    const float* g = blob.ptr<float>(0, 1);
    const float* b = blob.ptr<float>(0, 2);
    std::uint8_t* base = buffer->baseAddress();
    for (int y = 0; y < h; ++y) {
        std::uint8_t* p = base + y * buffer->bytesPerRow();
        for (int x = 0; x < w; ++x, p += 4) {
            const int i = y * w + x;
            p[0] = 255;
            p[1] = toByte(r[i]);
            p[2] = toByte(g[i]);
            p[3] = toByte(b[i]);
        }
    }
    return buffer;
}

} // namespace

// Declared only in this file, so Model.h needs no OpenCV types. The mutex guards net, because
// setInput() and forward() work on the net's shared state.
class Model::Network {
public:
    Network(cv::dnn::Net net, ModelDescription description)
        : net(std::move(net)), description(std::move(description)) {}

    std::mutex mutex;
    cv::dnn::Net net;
    const ModelDescription description;
};

Model::Model(std::unique_ptr<Network> network) : m_network(std::move(network)) {
}
Model::~Model() = default;

const ModelDescription& Model::description() const {
    return m_network->description;
}

// Errors from reading and checking are prefixed with the file's name, as in "style.onnx: ". The
// graph is written byte for byte as it was read, so load() proves exactly what was checked here.
Result<Url> Model::compileModel(const Url& modelUrl) {
    if (!modelUrl.isFileURL())
        return Error(ErrorKind::invalidInput,
                     "models compile from files, not " + modelUrl.absoluteString());
    const auto path = modelUrl.filePath();
    const auto context = path.filename().string() + ": ";
    auto bytes = readBytes(path);
    if (!bytes)
        return std::move(bytes).error().prefixed(context);
    auto description = checkedDescription(bytes.value());
    if (!description)
        return std::move(description).error().prefixed(context);

    // The folder is made only after the file has passed, and it is named after the file's stem:
    // model.onnx gives model.mlmodelc.
    const auto folder = VELMORA_TRY(makeCompiledFolder(path.stem().string()));
    const auto& d = description.value();
    // These four keys are the ones load() requires, each with the type it checks.
    const nlohmann::json json = {{"input", d.inputName},
                                 {"output", d.outputName},
                                 {"width", d.inputWidth},
                                 {"height", d.inputHeight}};
    VELMORA_TRY(writeCompiled(folder / graphFileName, bytes.value().data(), bytes.value().size()));
    const auto text = json.dump();
    VELMORA_TRY(writeCompiled(folder / descriptionFileName, text.data(), text.size()));
    return Url::fileURL(folder);
}

// Nothing in the compiled folder is taken on trust. The description is read with a 64 KiB limit
// and checked key by key, then it must equal what the graph itself proves to be, so a description
// changed after compiling is refused as corrupt.
Result<std::shared_ptr<Model>> Model::load(const Url& compiledUrl) {
    const auto folder = compiledUrl.filePath();
    const auto context = folder.filename().string() + ": ";
    auto text = foundation::readFile(folder / descriptionFileName, 1 << 16);
    if (!text)
        return std::move(text).error().prefixed(context);
    // With exceptions turned off, parse() returns a discarded value for bad JSON instead of
    // throwing, and is_object() then rejects it.
    const auto json = nlohmann::json::parse(text.value().asStringView(), nullptr, false);
    // Each key's presence and type are checked before get<>() runs, so no JSON type error can be
    // thrown below.
    if (!json.is_object() || !json.contains("input") || !json["input"].is_string() ||
        !json.contains("output") || !json["output"].is_string() || !json.contains("width") ||
        !json["width"].is_number_integer() || !json.contains("height") ||
        !json["height"].is_number_integer())
        return Error(ErrorKind::corrupt, context + "the compiled model's description is damaged");
    ModelDescription description{json["input"].get<std::string>(),
                                 json["output"].get<std::string>(), json["width"].get<int>(),
                                 json["height"].get<int>()};
    auto bytes = readBytes(folder / graphFileName);
    if (!bytes)
        return std::move(bytes).error().prefixed(context);
    // The graph is proven again, cheaply: the compiled form is a file like any other.
    const auto proven = checkedDescription(bytes.value());
    if (!proven)
        return proven.error().prefixed(context);
    // The defaulted operator== compares both names and both sides.
    if (proven.value() != description)
        return Error(ErrorKind::corrupt, context + "the compiled model's description is damaged");
    // The network is built only after every check has passed, and only once per load.
    auto net = buildNetwork(bytes.value());
    if (!net)
        return std::move(net).error().prefixed(context);
    return std::make_shared<Model>(
        std::make_unique<Network>(std::move(net).value(), std::move(description)));
}

// Removes the parent temporary folder as well as the .mlmodelc, since makeCompiledFolder() made
// both. The extension and prefix tests keep it from removing a folder not shaped like one
// compileModel() made. Errors are ignored, so a repeated call or an already removed folder does
// nothing.
void Model::removeCompiledModel(const Url& compiledUrl) {
    if (!compiledUrl.isFileURL())
        return;
    const auto folder = compiledUrl.filePath();
    const auto temporary = folder.parent_path();
    if (folder.extension() != compiledExtension ||
        !temporary.filename().string().starts_with(compiledFolderPrefix))
        return;
    std::error_code ignored;
    std::filesystem::remove_all(temporary, ignored);
}

// The input is checked and copied before the network's mutex is taken, so a bad input never waits
// on another prediction; only setInput() and forward() run under the lock.
Result<std::shared_ptr<FeatureProvider>> Model::prediction(const FeatureProvider& input) {
    const auto& d = m_network->description;
    const auto value = input.featureValueForName(d.inputName);
    // A missing feature and a feature holding a null buffer are both refused the same way.
    if (!value || !value->imageBufferValue())
        return Error(ErrorKind::invalidInput,
                     "the input has no picture named \"" + d.inputName + "\"");
    PixelBuffer& buffer = *value->imageBufferValue();
    if (buffer.width() != d.inputWidth || buffer.height() != d.inputHeight)
        return Error(ErrorKind::invalidInput,
                     "the input picture is " + std::to_string(buffer.width()) + " x " +
                         std::to_string(buffer.height()) + " pixels; the model takes " +
                         std::to_string(d.inputWidth) + " x " + std::to_string(d.inputHeight));
    cv::Mat blob;
    {
        // The picture stays locked only while its pixels are copied into the blob.
        PixelBufferLock lock(buffer);
        blob = blobFromBuffer(buffer);
    }
    cv::Mat output;
    {
        std::lock_guard lock(m_network->mutex);
        try {
            m_network->net.setInput(blob, d.inputName);
            // clone() copies the result out of the net before the mutex is released, so the next
            // prediction cannot change it.
            output = m_network->net.forward(d.outputName).clone();
        } catch (const cv::Exception& e) {
            return Error(ErrorKind::failed, "the prediction failed: " + e.msg);
        }
    }
    // The output may have any positive height and width, but it must be a single float RGB
    // picture.
    if (output.dims != 4 || output.size[0] != 1 || output.size[1] != 3 || output.size[2] <= 0 ||
        output.size[3] <= 0 || output.type() != CV_32F)
        return Error(ErrorKind::corrupt,
                     "the output \"" + d.outputName + "\" is not a picture of shape 1x3xHxW");
    // With quiet set to true, checkRange() reports NaN or infinite values by returning false
    // instead of throwing.
    if (!cv::checkRange(output, true))
        return Error(ErrorKind::corrupt, "the output \"" + d.outputName +
                                             "\" holds values that are not numbers or infinite");
    auto styled = VELMORA_TRY(bufferFromBlob(output));
    // The result holds the one output picture under the graph's output name.
    std::map<std::string, FeatureValue> values;
    values.emplace(d.outputName, FeatureValue::withPixelBuffer(std::move(styled)));
    return std::shared_ptr<FeatureProvider>(
        std::make_shared<DictionaryFeatureProvider>(std::move(values)));
}

} // namespace ml
