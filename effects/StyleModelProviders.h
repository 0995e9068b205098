//===- effects/StyleModelProviders.h - From a store answer to a provider ---===//
//
// handleModelDownload() turns an answer of the model store into a provider or an
// error; createCorrespondingModelProvider() knows each style's feature names and
// pixel size. A URL always decides: with one, a provider is built whatever the
// status said; without one, the status alone picks the error (none for the two
// statuses that should have come with a file). A file that does not compile or
// load is set aside (FirebaseStorageManager::setModelAside()), so the store fetches
// the model again on the next request instead of answering the broken file forever.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "effects/FirebaseStorageManager.h"
#include "effects/MLModelProvider.h"
#include "effects/ModelProviderError.h"
#include "effects/NSTDemoModel.h"

#include <functional>
#include <memory>
#include <optional>

struct StyleModelLayout {
    std::string inputName;
    std::string outputName;
    graphics::Size pixelBufferSize;
};

namespace effects {

// The group a style belongs to: its feature names and pixel size (width x height).
StyleModelLayout styleModelLayout(NSTDemoModel model);

// Fails with the console line "** createCorrespondingModelProvider: <error>" when
// the file does not compile or load.
foundation::Result<std::unique_ptr<MLModelProvider>>
createCorrespondingModelProvider(const foundation::Url& url, NSTDemoModel model);

} // namespace effects

using ModelProviderCompletion =
    std::function<void(std::unique_ptr<MLModelProvider>, std::optional<ModelProviderError>)>;

namespace effects {

// Calls `completion` exactly once, before returning, on the caller's queue.
void handleModelDownload(const std::optional<foundation::Url>& url,
                         FirebaseStorageManager::LoadMLModelStatus status, NSTDemoModel model,
                         const ModelProviderCompletion& completion);

} // namespace effects
