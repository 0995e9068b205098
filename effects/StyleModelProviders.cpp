/*
 * Maps each style to the feature names and pixel size its model expects, and builds a provider
 * from a model file with them. It also turns the model store's answer into either a provider or a
 * ModelProviderError, which it passes to a completion.
 */
#include "effects/StyleModelProviders.h"

#include "platform/foundation/Console.h"

#include <algorithm>
#include <vector>

namespace {

using Status = FirebaseStorageManager::LoadMLModelStatus;

bool isIn(NSTDemoModel model, std::initializer_list<NSTDemoModel::Case> group) {
    return std::find(group.begin(), group.end(), model.value()) != group.end();
}

} // namespace

StyleModelLayout effects::styleModelLayout(NSTDemoModel model) {
    using M = NSTDemoModel;
    // Checked first because artFilter11 has its own feature names while sharing the size of the
    // other early art filters.
    if (isIn(model, {M::artFilter11}))
        return {"myInput", "myOutput", {720, 720}};
    if (isIn(model, {M::artFilter1, M::artFilter2, M::artFilter5, M::artFilter6, M::artFilter7,
                     M::artFilter8, M::artFilter9, M::artFilter10}))
        return {"inputImage", "outputImage", {720, 720}};
    // Sizes are width by height, so these models take pictures 480 wide and 640 tall.
    if (isIn(model, {M::artFilter12, M::artFilter13, M::artFilter14, M::artFilter15, M::artFilter16,
                     M::artFilter17}))
        return {"input1", "output1", {480, 640}};
    if (isIn(model, {M::Avigon, M::GrayTree, M::Horse, M::Lion, M::Morning, M::OldMan, M::Woman}))
        return {"image", "stylizedImage", {480, 640}};
    if (isIn(model,
             {M::CandyModel, M::MosaicModel, M::MuseModel, M::RainPrincessModel, M::UdnieModel}))
        return {"input.1", "128", {512, 512}};
    // Any case outside every group gets the layout of the first art-filter group.
    return {"inputImage", "outputImage", {720, 720}};
}

foundation::Result<std::unique_ptr<MLModelProvider>>
effects::createCorrespondingModelProvider(const foundation::Url& url, NSTDemoModel model) {
    auto layout = effects::styleModelLayout(model);
    auto provider = MLModelProvider::make(url, std::move(layout.inputName),
                                          std::move(layout.outputName), layout.pixelBufferSize);
    // The error is logged and still returned unchanged to the caller.
    if (!provider)
        foundation::consolePrint("** createCorrespondingModelProvider: " +
                                 provider.error().message);
    return provider;
}

void effects::handleModelDownload(const std::optional<foundation::Url>& url, Status status,
                                  NSTDemoModel model, const ModelProviderCompletion& completion) {
    // Without a file, the status alone decides; the two success statuses give the completion
    // neither a provider nor an error.
    if (!url) {
        switch (status) {
        case Status::DownloadFailed:
            return completion(nullptr, ModelProviderError::FailedToDownloadMLModle);
        case Status::DownloadTimeOut:
            return completion(nullptr, ModelProviderError::FailedToDownloadMLModle_TimeOut);
        case Status::NoInternetConnection:
            return completion(nullptr,
                              ModelProviderError::FailedToDownloadMLModle_NoInternetConnection);
        case Status::DownloadSuccess:
        case Status::ModelExisted:
            return completion(nullptr, std::nullopt);
        }
    }
    // With a file, the status is ignored, so even a failed status builds a provider.
    auto provider = effects::createCorrespondingModelProvider(*url, model);
    if (!provider) {
        // The file is set aside with the reason, so a later request fetches it anew.
        FirebaseStorageManager::setModelAside(*url, provider.error().message);
        return completion(nullptr, ModelProviderError::FailedToCreate_MLMoldelc_Or_MLModel);
    }
    completion(std::move(provider).value(), std::nullopt);
}
