/*
 * Fetches ads from an ad server. Each fetch makes an HttpAdLoad, which POSTs a JSON request,
 * checks the answer, then fetches the creative's pictures one at a time and decodes each on a
 * global queue before building the creative. A deadline on the main queue and every failure path
 * end in `finish`, which runs the completion once and cancels the transfer in flight. The load
 * lives through the strong pointers its handlers capture, while the deadline holds it only weakly.
 * `requestBody` and `resolvePictureUrl` shape the request body and the picture URLs.
 */
#include "platform/adsdk/HttpAdSource.h"

#include "platform/dispatch/Queue.h"
#include "platform/net/HttpClient.h"

#include <map>
#include <utility>

namespace adsdk {

namespace {

using foundation::Error;
using foundation::ErrorKind;

// The pictures `format` shows, in the order they are fetched.
std::vector<std::string> picturesFor(const CreativeDescription& description, AdFormat format) {
    std::vector<std::optional<std::string>> wanted;
    // Native wants the icon then the media, banner the icon then the banner, and interstitial only
    // the full-screen picture.
    switch (format) {
    case AdFormat::native:
        wanted = {description.icon, description.media};
        break;
    case AdFormat::banner:
        wanted = {description.icon, description.banner};
        break;
    case AdFormat::interstitial:
        wanted = {description.fullScreen};
        break;
    }
    std::vector<std::string> references;
    for (const auto& reference : wanted) {
        // Absent references are dropped and repeats kept once: an icon and banner both "a.png"
        // give ["a.png"]. This matters because `fetchNextPicture` compares the map's size with
        // this list's size.
        if (reference && std::ranges::find(references, *reference) == references.end())
            references.push_back(*reference);
    }
    return references;
}

// One request to the server, its pictures, and the deadline they share.
class HttpAdLoad final : public std::enable_shared_from_this<HttpAdLoad> {
public:
    HttpAdLoad(AdServerOptions options, AdFetch fetch, AdFetchCompletion completion)
        : m_options(std::move(options)), m_fetch(std::move(fetch)),
          m_completion(std::move(completion)) {}

    void start() {
        // The deadline is armed before the POST is sent. It holds only a weak pointer, so a load
        // that has finished and released its handlers is not kept for the rest of the timeout.
        std::weak_ptr<HttpAdLoad> weak = shared_from_this();
        dispatch::mainQueue().asyncAfter(m_options.timeoutSeconds, [weak] {
            if (const auto self = weak.lock())
                self->finish(Error{ErrorKind::timedOut, "The ad request timed out."});
        });
        net::HttpRequest request;
        request.url = m_options.url;
        request.method = net::HttpMethod::post;
        request.body = HttpAdSource::requestBody(m_fetch);
        request.headers = {{"Content-Type", "application/json"}};
        request.maxBodyBytes = HttpAdSource::maximumAnswerBytes;
        // The request's handler holds the load strongly until the answer arrives or the transfer
        // is cancelled.
        send(std::move(request),
             [self = shared_from_this()](auto answer) { self->answered(std::move(answer)); });
    }

private:
    void send(net::HttpRequest request,
              std::function<void(foundation::Result<net::HttpResponse>)> handler) {
        // A safety net on real time; the deadline that counts is on the dispatch clock.
        request.timeout = m_options.timeoutSeconds + 5;
        // With timeoutSeconds 10, the HTTP layer gives up at 15 s of real time.
        request.stallTimeout = m_options.timeoutSeconds + 5;
        net::HttpHandlers handlers;
        handlers.onCompletion = std::move(handler);
        m_task = net::HttpClient::fetch(std::move(request), std::move(handlers));
    }

    void answered(foundation::Result<net::HttpResponse> response) {
        // An answer that arrives after the timeout or another failure is dropped here.
        if (m_finished)
            return;
        if (!response) {
            finish(response.error().prefixed("The ad server could not be reached: "));
            return;
        }
        const auto& answer = response.value();
        // The checks run in order: first a transport error, then 204 as no fill, then any other
        // non-200 status, then the body. A parse that yields an empty optional ("fill": false) is
        // also no fill.
        if (answer.status == 204) {
            finish(noFillError());
            return;
        }
        if (answer.status != 200) {
            finish(Error{ErrorKind::network,
                         "The ad server answered HTTP " + std::to_string(answer.status) + "."});
            return;
        }
        auto parsed = parseAdAnswer(answer.body);
        if (!parsed) {
            finish(parsed.error().prefixed("The ad server's answer: "));
            return;
        }
        if (!parsed.value()) {
            finish(noFillError());
            return;
        }
        auto description = std::move(*parsed.value());
        // A filled ad that cannot serve the requested format fails as corrupt, naming the format.
        if (!checkServes(description, m_fetch.format)) {
            finish(Error{ErrorKind::corrupt, "The ad server's ad cannot be shown as " +
                                                 std::string(adFormatName(m_fetch.format)) + "."});
            return;
        }
        m_description = std::move(description);
        m_wanted = picturesFor(m_description, m_fetch.format);
        fetchNextPicture();
    }

    void fetchNextPicture() {
        // This stops the picture chain once the load has finished, for instance after the timeout
        // fired during a decode.
        if (m_finished)
            return;
        // Pictures are fetched strictly in list order, one after another, and the map's size is
        // the index of the next. With two wanted and one stored, this fetches m_wanted[1]. Once
        // all are in, the loader answers from the map.
        if (m_pictures.size() == m_wanted.size()) {
            finish(assembleCreative(
                m_description, m_fetch.format,
                [this](const std::string& reference) -> foundation::Result<graphics::ImagePtr> {
                    return m_pictures.at(reference);
                }));
            return;
        }
        const auto reference = m_wanted[m_pictures.size()];
        net::HttpRequest request;
        request.url = HttpAdSource::resolvePictureUrl(m_options.url, reference);
        request.maxBodyBytes = HttpAdSource::maximumPictureBytes;
        // Each picture transfer replaces m_task. Since they run one after another, `finish`
        // cancels only the transfer still running.
        send(std::move(request), [self = shared_from_this(), reference](auto response) {
            self->pictureArrived(reference, std::move(response));
        });
    }

    void pictureArrived(const std::string& reference,
                        foundation::Result<net::HttpResponse> response) {
        if (m_finished)
            return;
        if (!response) {
            finish(response.error().prefixed("The ad's picture " + reference + ": "));
            return;
        }
        // Pictures accept only status 200; even 204 fails the whole load.
        if (response.value().status != 200) {
            finish(Error{ErrorKind::network, "The ad's picture " + reference + " answered HTTP " +
                                                 std::to_string(response.value().status) + "."});
            return;
        }
        // Decoding a large picture takes a while: off the main queue.
        dispatch::globalQueue(dispatch::QoS::userInitiated)
            .async([self = shared_from_this(), reference,
                    bytes = foundation::Data::fromString(response.value().body)] {
                auto picture = decodeCreativeImage(bytes, reference);
                // Results return to the main queue before m_pictures changes or the next fetch
                // starts, so all of the load's state stays on one thread. A decode error ends the
                // load unprefixed.
                dispatch::mainQueue().async(
                    [self, reference, picture = std::move(picture)]() mutable {
                        if (!picture) {
                            self->finish(picture.error());
                            return;
                        }
                        self->m_pictures.emplace(reference, std::move(picture).value());
                        self->fetchNextPicture();
                    });
            });
    }

    void finish(foundation::Result<AdCreative> result) {
        // The first call wins. A late answer, a timeout after success or a second failure all
        // return here.
        if (m_finished)
            return;
        m_finished = true;
        // The transfer holds this load through its handler until it ends: let go of
        // it here so the two never keep each other.
        if (const auto task = std::exchange(m_task, nullptr))
            task->cancel();
        // The completion is moved into a local, so it runs only once and the load no longer holds
        // it.
        auto completion = std::move(m_completion);
        completion(std::move(result));
    }

    AdServerOptions m_options;
    AdFetch m_fetch;
    AdFetchCompletion m_completion;
    std::shared_ptr<net::HttpTask> m_task;
    CreativeDescription m_description;
    std::vector<std::string> m_wanted;
    std::map<std::string, graphics::ImagePtr> m_pictures;
    bool m_finished = false;
};

} // namespace

std::string HttpAdSource::requestBody(const AdFetch& fetch) {
    // For example, a banner fetch for unit "u" of 320 by 50 gives
    // {"unit":"u","format":"banner","size":{"width":320,"height":50}}. "advertisingIdentifier" is
    // added only when the fetch carries one.
    foundation::Json body = {{"unit", fetch.adUnitID},
                             {"format", std::string(adFormatName(fetch.format))},
                             {"size", {{"width", fetch.width}, {"height", fetch.height}}}};
    if (fetch.advertisingIdentifier)
        body["advertisingIdentifier"] = *fetch.advertisingIdentifier;
    return foundation::printJson(body);
}

std::string HttpAdSource::resolvePictureUrl(const std::string& serverUrl,
                                            const std::string& reference) {
    if (reference.starts_with("http://") || reference.starts_with("https://"))
        return reference;
    const auto scheme = serverUrl.find("://");
    const auto pathStart =
        scheme == std::string::npos ? std::string::npos : serverUrl.find('/', scheme + 3);
    // The origin is the server URL up to the first "/" after "://", or the whole URL when there is
    // no such slash or no "://".
    const std::string origin =
        pathStart == std::string::npos ? serverUrl : serverUrl.substr(0, pathStart);
    if (reference.starts_with("/"))
        return origin + reference;
    const std::string path = pathStart == std::string::npos ? "/" : serverUrl.substr(pathStart);
    return origin + path.substr(0, path.rfind('/') + 1) + reference;
}

void HttpAdSource::fetch(const AdFetch& fetch, AdFetchCompletion completion) {
    // Each fetch gets its own load with a copy of the options; the source keeps no reference to
    // it.
    std::make_shared<HttpAdLoad>(m_options, fetch, std::move(completion))->start();
}

} // namespace adsdk
