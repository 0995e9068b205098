//===- platform/adsdk/HttpAdSource.h - Ads from an ad server ----------------===//
//
// Asks an ad server over HTTP(S) (platform/net) for each ad. The protocol:
//
//   POST <url>   Content-Type: application/json
//   { "unit": "<ad unit identifier>", "format": "native" | "banner" | "interstitial",
//     "size": { "width": 390, "height": 844 },
//     "advertisingIdentifier": "<UUID>" }          (only while tracking is allowed)
//
//   200 { "fill": true, "ad": <creative as AdCreative.h describes> }   an ad
//   200 { "fill": false }  or  204                                     no fill
//
// The creative's pictures are URLs, absolute or relative to <url>, fetched
// with GET once the answer is in. The whole request, pictures included, must
// finish within `timeoutSeconds` of the dispatch clock, else it fails as timed
// out and the transfers are cancelled.
//
// Every failure is a load failure with a message a log can use: an HTTP status
// other than 200 and 204, an answer that is not JSON or not the protocol, an
// answer over 256 KiB, a picture over 8 MiB or over the creative pixel limit
// or not a picture at all, a refused or broken connection. Answers arrive on
// the main queue; fetch on the main queue.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/adsdk/AdSource.h"
#include "platform/adsdk/AdSourceConfiguration.h"

namespace adsdk {

class HttpAdSource final : public AdSource {
public:
    static constexpr std::uint64_t maximumAnswerBytes = 256 * 1024;
    static constexpr std::uint64_t maximumPictureBytes = 8 * 1024 * 1024;

    explicit HttpAdSource(AdServerOptions options) : m_options(std::move(options)) {}

    void fetch(const AdFetch& fetch, AdFetchCompletion completion) override;

    // The JSON body of a fetch's request.
    static std::string requestBody(const AdFetch& fetch);
    // A picture reference of an answer as a URL: absolute ones as they are, others
    // relative to the server's `url`.
    static std::string resolvePictureUrl(const std::string& serverUrl,
                                         const std::string& reference);

private:
    AdServerOptions m_options;
};

} // namespace adsdk
