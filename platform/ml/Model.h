//===- platform/ml/Model.h - Style models run by OpenCV DNN ----------------===//
//
// A model file is an ONNX graph (operator sets 11 to 13) with one picture input of
// shape 1x3xHxW and one output of shape 1x3xH'xW', both float RGB with values
// 0...255. The runtime works in three steps, as the phone platform's does:
//
//  - compileModel() proves the file (checkOnnxModel(), OnnxModelCheck.h) and
//    prepares it for the runtime: a folder "<name>.mlmodelc" in a fresh temporary
//    folder, holding the graph and its description. It builds no network. The
//    compiled form stays until removeCompiledModel() removes it; a caller that has
//    loaded it no longer needs it.
//  - load() proves the compiled graph again (cheap: no network is built for it)
//    and builds the network, once.
//  - prediction() runs one input provider through the network, on all cores.
//
// Every failure is an error value with a message, never a crash: a file that is not
// ONNX or is cut short, weights whose bytes disagree with their shapes, attributes
// out of range, shapes that do not fit together, a graph with other than one input
// and one output, an input shape that is not 1x3xHxW, a graph whose weights and
// values would need more than memoryLimitBytes, operators the runtime cannot build,
// an input feature that is missing or of the wrong size, and an output holding NaN
// or infinite values.
//
// A loaded model may be used from any thread; predictions on one model run one at
// a time.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/foundation/Result.h"
#include "platform/foundation/Url.h"
#include "platform/ml/FeatureProvider.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ml {

struct ModelDescription {
    std::string inputName;
    std::string outputName;
    int inputWidth = 0;
    int inputHeight = 0;

    friend bool operator==(const ModelDescription&, const ModelDescription&) = default;
};

class Model {
public:
    // What a model may need at most: its weights, declared tensors and the working
    // memory of one prediction.
    static constexpr std::uint64_t memoryLimitBytes = 1ull << 30;
    // The largest model file read.
    static constexpr std::uint64_t fileSizeLimitBytes = 256ull << 20;

    static foundation::Result<foundation::Url> compileModel(const foundation::Url& modelUrl);
    static foundation::Result<std::shared_ptr<Model>> load(const foundation::Url& compiledUrl);
    // Removes a compiled form and the temporary folder compileModel() made for it;
    // does nothing to any other folder.
    static void removeCompiledModel(const foundation::Url& compiledUrl);

    const ModelDescription& description() const;

    // The outputs, under the graph's output name.
    foundation::Result<std::shared_ptr<FeatureProvider>> prediction(const FeatureProvider& input);

    ~Model();
    class Network;
    explicit Model(std::unique_ptr<Network> network);

private:
    std::unique_ptr<Network> m_network;
};

} // namespace ml
