//===- effects/ModelProviderError.h - Why no style model could be had ------===//
//
// The errors handleModelDownload() passes to the style editor: a model that would
// not compile or load, or the store's three failed answers. `Unknown` stands for a
// provider creation that failed in some other way.
//
//===----------------------------------------------------------------------===//
#pragma once

enum class ModelProviderError {
    FailedToCreate_MLMoldelc_Or_MLModel,
    FailedToDownloadMLModle,
    FailedToDownloadMLModle_TimeOut,
    FailedToDownloadMLModle_NoInternetConnection,
    Unknown,
};
