//===- platform/adsdk/AdSourceConfiguration.h - Which ad source to use ------===//
//
// The ads configuration is one file of the bundle, ads/AdsConfiguration.json:
//
//   { "source": "embedded",                    // or "server"
//     "embedded": { "inventory": "Inventory.json",   // beside this file
//                   "latencySeconds": 0.3, "fillRate": 1.0, "seed": 1 },
//     "server":   { "url": "http://127.0.0.1:8750/v1/ads",
//                   "timeoutSeconds": 5 } }
//
// "embedded" serves the house ads of the bundle (EmbeddedAdSource.h); "server"
// asks an ad server over HTTP(S) (HttpAdSource.h). Every key but "source" may
// be left out and takes the value shown. A configuration that cannot be read
// is reported on the console and the embedded house ads are served instead.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/adsdk/AdSource.h"
#include "platform/adsdk/EmbeddedAdSource.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace adsdk {

struct AdServerOptions {
    std::string url;
    dispatch::Seconds timeoutSeconds = 5;
};

struct AdSourceConfiguration {
    enum class Kind { embedded, server };
    Kind kind = Kind::embedded;
    EmbeddedAdSourceOptions embedded;
    AdServerOptions server;
};

// The file in the main bundle.
std::filesystem::path adsConfigurationFile();

// Reads a configuration from JSON text; `folder` is where relative paths start.
foundation::Result<AdSourceConfiguration>
parseAdSourceConfiguration(std::string_view text, const std::filesystem::path& folder);

// The source the configuration file names, or the embedded one when the file
// cannot be read, or one that fails every fetch when neither can be made.
std::shared_ptr<AdSource> makeConfiguredAdSource();
std::shared_ptr<AdSource> makeAdSource(const AdSourceConfiguration& configuration);

} // namespace adsdk
