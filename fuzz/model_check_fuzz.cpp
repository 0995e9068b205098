// Feeds arbitrary bytes to the style-model runtime the way a file from the bucket
// reaches it: the reader and the checker, then, for what they accept, compile,
// load and one prediction on a grey picture. A finding is any crash, hang,
// sanitizer report or leak; a refusal with a message is the right answer.
#include "platform/ml/Model.h"
#include "platform/ml/OnnxModelCheck.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

// One scratch folder per fuzzing process, for the steps that read files; removed
// when the process ends.
class ScratchFolder {
public:
    ScratchFolder()
        : m_folder(std::filesystem::temp_directory_path() /
                   ("velmora-model-fuzz-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(m_folder);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    std::filesystem::path file() const { return m_folder / "Fuzzed.mlmodel"; }

private:
    std::filesystem::path m_folder;
};

const std::filesystem::path& scratchFile() {
    static const ScratchFolder folder;
    static const std::filesystem::path path = folder.file();
    return path;
}

// Sides above this are only checked: a prediction at that size takes too long
// for a fuzzer's budget, and nothing about it differs from a smaller one.
constexpr std::int64_t largestSideRun = 1024;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const auto model = ml::readOnnxModel(bytes);
    if (!model)
        return 0;
    const auto checked = ml::checkOnnxModel(model.value());
    if (!checked)
        return 0;
    const auto& dims = checked.value().input.dims;
    if (dims[2] > largestSideRun || dims[3] > largestSideRun)
        return 0;

    std::ofstream(scratchFile(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    const auto compiled = ml::Model::compileModel(foundation::Url::fileURL(scratchFile()));
    if (!compiled)
        return 0;
    const auto loaded = ml::Model::load(compiled.value());
    ml::Model::removeCompiledModel(compiled.value());
    if (!loaded)
        return 0;
    const auto& d = loaded.value()->description();
    auto buffer = ml::PixelBuffer::create(d.inputWidth, d.inputHeight);
    if (!buffer)
        return 0;
    {
        ml::PixelBufferLock lock(*buffer.value());
        std::memset(buffer.value()->baseAddress(), 128,
                    static_cast<std::size_t>(buffer.value()->bytesPerRow()) * d.inputHeight);
    }
    std::map<std::string, ml::FeatureValue> values;
    values.emplace(d.inputName, ml::FeatureValue::withPixelBuffer(std::move(buffer).value()));
    (void)loaded.value()->prediction(ml::DictionaryFeatureProvider(values));
    return 0;
}
