//===- platform/adsdk/AdSource.h - Where ads come from ----------------------===//
//
// An ad source answers one fetch with one creative or an error: the house ads
// of the bundle (EmbeddedAdSource.h), an ad server over HTTP
// (HttpAdSource.h), or whatever a test installs. A source answers each fetch
// exactly once, on the main queue, never before `fetch` returns.
//
// The advertising identifier travels with a fetch only while the person has
// authorized tracking; otherwise it is absent.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/adsdk/AdCreative.h"
#include "platform/adsdk/AdRequest.h"

#include <functional>
#include <optional>
#include <string>

namespace adsdk {

struct AdFetch {
    std::string adUnitID;
    AdFormat format = AdFormat::native;
    // The banner's size; the main screen's size for the other formats.
    double width = 0;
    double height = 0;
    std::optional<std::string> advertisingIdentifier;
};

using AdFetchCompletion = std::function<void(foundation::Result<AdCreative>)>;

class AdSource {
public:
    virtual ~AdSource() = default;
    virtual void fetch(const AdFetch& fetch, AdFetchCompletion completion) = 0;
};

// A source that cannot serve: every fetch fails with the error it was made with
// (an ads configuration that cannot be read, an inventory that is missing).
class UnavailableAdSource final : public AdSource {
public:
    explicit UnavailableAdSource(AdError error) : m_error(std::move(error)) {}
    void fetch(const AdFetch& fetch, AdFetchCompletion completion) override;

private:
    AdError m_error;
};

} // namespace adsdk
