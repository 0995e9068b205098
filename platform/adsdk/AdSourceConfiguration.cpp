/*
 * Reads the ads configuration JSON into an AdSourceConfiguration and builds the ad source it
 * names. parseAdSourceConfiguration checks "source" first, then the embedded section, then the
 * server section. It returns the first problem it finds as a corrupt error, and number and section
 * supply defaults for absent keys. makeConfiguredAdSource reads the bundle file; on a read or
 * parse failure it logs the problem and falls back to a default embedded configuration.
 * makeAdSource in turn falls back to a source that fails every fetch, so a source is always
 * returned.
 */
#include "platform/adsdk/AdSourceConfiguration.h"

#include "platform/adsdk/HttpAdSource.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/DataFiles.h"
#include "platform/foundation/JsonReading.h"

#include <cmath>

namespace adsdk {

namespace {

using foundation::Error;
using foundation::ErrorKind;
using json = foundation::Json;

Error configurationError(const std::string& problem) {
    return {ErrorKind::corrupt, "the ads configuration: " + problem};
}

// An absent key gives the fallback, while a present value must be a finite number inside the
// inclusive range. For example, "fillRate": 1.5 fails with "fillRate" is not a number from
// 0.000000 to 1.000000, because std::to_string prints six decimals.
foundation::Result<double> number(const json& object, const char* key, double fallback,
                                  double minimum, double maximum) {
    const auto found = object.find(key);
    if (found == object.end())
        return fallback;
    if (!found->is_number() || !std::isfinite(found->get<double>()) ||
        found->get<double>() < minimum || found->get<double>() > maximum)
        return configurationError(std::string("\"") + key + "\" is not a number from " +
                                  std::to_string(minimum) + " to " + std::to_string(maximum));
    return found->get<double>();
}

foundation::Result<const json*> section(const json& root, const char* key) {
    // An absent section reads as this shared empty object, so every key in it takes its default.
    // The returned pointer points into root and stays valid only as long as root does.
    static const json empty = json::object();
    const auto found = root.find(key);
    if (found == root.end())
        return &empty;
    if (!found->is_object())
        return configurationError(std::string("\"") + key + "\" is not an object");
    return &*found;
}

} // namespace

std::filesystem::path adsConfigurationFile() {
    return foundation::Bundle::main().bundlePath() / "ads" / "AdsConfiguration.json";
}

foundation::Result<AdSourceConfiguration>
parseAdSourceConfiguration(std::string_view text, const std::filesystem::path& folder) {
    const auto document = foundation::parseJson(text, {});
    if (!document)
        return configurationError("not a JSON object: " + document.error().message);
    const json& root = document.value();
    if (!root.is_object())
        return configurationError("not a JSON object");
    AdSourceConfiguration configuration;
    const auto source = root.find("source");
    if (source == root.end() || !source->is_string())
        return configurationError("\"source\" is missing");
    if (*source == "embedded")
        configuration.kind = AdSourceConfiguration::Kind::embedded;
    else if (*source == "server")
        configuration.kind = AdSourceConfiguration::Kind::server;
    else
        return configurationError("\"source\" is neither \"embedded\" nor \"server\"");

    // The embedded section is read and checked whatever the source is.
    const json& embedded = *VELMORA_TRY(section(root, "embedded"));
    std::string inventory = "Inventory.json";
    if (const auto name = embedded.find("inventory"); name != embedded.end()) {
        // An empty inventory name is refused. The name is joined to folder, so an absolute name
        // replaces the folder.
        if (!name->is_string() || name->get<std::string>().empty())
            return configurationError("\"inventory\" is not a file name");
        inventory = name->get<std::string>();
    }
    configuration.embedded.inventory = folder / inventory;
    configuration.embedded.latencySeconds =
        VELMORA_TRY(number(embedded, "latencySeconds", 0.3, 0, 60));
    configuration.embedded.fillRate = VELMORA_TRY(number(embedded, "fillRate", 1, 0, 1));
    configuration.embedded.seed =
        static_cast<std::uint32_t>(VELMORA_TRY(number(embedded, "seed", 1, 0, 4294967295.0)));

    const json& server = *VELMORA_TRY(section(root, "server"));
    if (const auto url = server.find("url"); url != server.end()) {
        if (!url->is_string())
            return configurationError("\"url\" is not text");
        configuration.server.url = url->get<std::string>();
    }
    configuration.server.timeoutSeconds =
        VELMORA_TRY(number(server, "timeoutSeconds", 5, 0.1, 600));
    if (configuration.kind == AdSourceConfiguration::Kind::server &&
        !configuration.server.url.starts_with("http://") &&
        !configuration.server.url.starts_with("https://"))
        return configurationError("the server's \"url\" is not an http(s):// address");
    return configuration;
}

std::shared_ptr<AdSource> makeAdSource(const AdSourceConfiguration& configuration) {
    if (configuration.kind == AdSourceConfiguration::Kind::server) {
        foundation::consolePrint("Ads: asking the ad server at " + configuration.server.url);
        return std::make_shared<HttpAdSource>(configuration.server);
    }
    // If the house ads cannot be made, their error is kept in a source that fails every fetch with
    // it.
    auto embedded = EmbeddedAdSource::make(configuration.embedded);
    if (!embedded) {
        foundation::consolePrint("Ads: no house ads: " + embedded.error().message);
        return std::make_shared<UnavailableAdSource>(embedded.error());
    }
    return embedded.value();
}

std::shared_ptr<AdSource> makeConfiguredAdSource() {
    const auto file = adsConfigurationFile();
    auto data = foundation::readFile(file, 64 * 1024);
    auto configuration =
        data ? parseAdSourceConfiguration(data.value().asStringView(), file.parent_path())
             : foundation::Result<AdSourceConfiguration>(data.error());
    if (configuration)
        return makeAdSource(configuration.value());
    foundation::consolePrint("Ads: " + file.string() + " ignored (" +
                             configuration.error().message + "); serving the house ads");
    // Uses default options, with the inventory beside the configuration file.
    AdSourceConfiguration fallback;
    fallback.embedded.inventory = file.parent_path() / "Inventory.json";
    return makeAdSource(fallback);
}

} // namespace adsdk
