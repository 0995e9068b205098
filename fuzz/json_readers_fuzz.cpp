// Feeds arbitrary bytes to every reader of outside JSON: the filter catalogue,
// the camera configuration, the ads configuration, the ad server's answers and
// a stored value of the user defaults (parsed, printed, parsed again). The
// first byte chooses the reader, the rest is the document. A finding is any
// crash, hang, sanitizer report, leak or exception.
#include "effects/CatalogueDecoding.h"
#include "platform/adsdk/AdCreative.h"
#include "platform/adsdk/AdSourceConfiguration.h"
#include "platform/foundation/JsonReading.h"
#include "platform/media/CameraConfiguration.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void readStoredValue(std::string_view text) {
    const auto stored = foundation::parseJson(text, "a stored value");
    if (!stored)
        return;
    const auto printed = foundation::printJson(stored.value());
    // What was printed must read back: a stored value is printed and re-read.
    if (!foundation::parseJson(printed, "the printed value"))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 5) {
    case 0:
        (void)effects::decodeFilterCatalogue(text);
        break;
    case 1:
        if (const auto json = foundation::parseJsonObject(text, "the camera configuration"))
            (void)media::parseCameraConfiguration(json.value(), "/bundle");
        break;
    case 2:
        (void)adsdk::parseAdSourceConfiguration(text, "/bundle/ads");
        break;
    case 3:
        (void)adsdk::parseAdAnswer(text);
        break;
    case 4:
        readStoredValue(text);
        break;
    }
    return 0;
}
