/*
 * Runs each transfer on a detached thread that drives one blocking libcurl request. The body
 * streams into memory or an open file through the write callback, while the progress callback
 * watches for cancellation and stalls. The thread, each queued progress block and the completion
 * block all hold a shared_ptr to the transfer, so it lives until the last of them is done. A
 * failure noticed inside a callback is saved as the first abort reason and replaces libcurl's own
 * error. The completion is posted once, after the file is closed and, on failure, removed.
 */
#include "platform/net/HttpClient.h"

#include "platform/dispatch/Queue.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <curl/curl.h>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

namespace net {

namespace {

using foundation::Error;
using foundation::ErrorKind;
using foundation::Result;
using SteadyClock = std::chrono::steady_clock;

// libcurl's global set-up is not thread-safe; do it once, before the first worker.
void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

class Transfer final : public HttpTask, public std::enable_shared_from_this<Transfer> {
public:
    Transfer(HttpRequest request, std::optional<std::filesystem::path> destination,
             HttpHandlers handlers, dispatch::Queue& queue)
        : m_request(std::move(request)), m_destination(std::move(destination)),
          m_handlers(std::move(handlers)), m_queue(queue) {}

    void cancel() override { m_cancelled = true; }
    bool isCancelled() const override { return m_cancelled; }

    void start() {
        // The lambda's shared_ptr keeps the transfer alive after the caller drops its handle;
        // shared_from_this needs an existing owner, which startTransfer's make_shared provides.
        std::thread([self = shared_from_this()] { self->run(); }).detach();
    }

private:
    void run() {
        Result<HttpResponse> result = perform();
        // The file is closed before the completion is posted, so on success the whole body is on
        // disk when the caller sees it, and on failure it can be removed.
        if (m_file)
            std::fclose(m_file);
        if (!result.ok())
            removeDestination();
        m_queue.async([self = shared_from_this(), result = std::move(result)]() mutable {
            self->complete(std::move(result));
        });
    }

    // Runs on the delivery queue: a cancel() that came after the worker finished but
    // before this block still wins, so a caller that cancelled never sees success.
    void complete(Result<HttpResponse> result) {
        if (m_cancelled && result.ok()) {
            removeDestination();
            result = Error(ErrorKind::cancelled, "cancelled: " + m_request.url);
        }
        if (m_handlers.onCompletion)
            m_handlers.onCompletion(std::move(result));
        // Clearing the handlers releases their captures as soon as the single completion has run.
        m_handlers = {};
    }

    void removeDestination() {
        if (!m_destination)
            return;
        // Errors are ignored, since the file may never have been created and a failed removal must
        // not replace the transfer's own error.
        std::error_code ignored;
        std::filesystem::remove(*m_destination, ignored);
    }

    Result<HttpResponse> perform() {
        initialiseCurlOnce();
        if (m_destination) {
            m_file = std::fopen(m_destination->c_str(), "wb");
            if (!m_file)
                return Error(ErrorKind::io, "cannot create " + m_destination->string() + ": " +
                                                std::strerror(errno));
        }
        CURL* curl = curl_easy_init();
        if (!curl)
            return Error(ErrorKind::network, "cannot start a transfer for " + m_request.url);
        curl_slist* headers = nullptr;
        for (const auto& [name, value] : m_request.headers)
            headers = curl_slist_append(headers, (name + ": " + value).c_str());

        configure(curl, headers);
        // Starts the stall clock at the request, so a server that never sends a byte also hits
        // stallTimeout.
        m_lastActivity = SteadyClock::now();
        const CURLcode code = curl_easy_perform(curl);

        HttpResponse response;
        // Status and content type are copied out before curl_easy_cleanup, which frees the string
        // libcurl hands back; a transfer that never got an answer leaves the status at 0.
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
        if (const char* type = nullptr;
            curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type)
            response.contentType = type;
        curl_slist_free_all(headers);
        curl_easy_cleanup(curl);

        // A libcurl failure is reported before the status is checked, so an abort raised in a
        // callback wins over any HTTP status.
        if (code != CURLE_OK)
            return failure(code);
        if (m_file && std::fflush(m_file) != 0)
            return Error(ErrorKind::io,
                         "cannot write " + m_destination->string() + ": " + std::strerror(errno));
        // Only a download checks the status; for fetch() a 404 still reaches the success path
        // below, carrying its status.
        if (m_destination && !response.succeeded())
            return Error(ErrorKind::network, "HTTP status " + std::to_string(response.status) +
                                                 " for " + m_request.url);
        response.body = std::move(m_body);
        response.bodyBytes = m_received;
        return response;
    }

    void configure(CURL* curl, curl_slist* headers) {
        curl_easy_setopt(curl, CURLOPT_URL, m_request.url.c_str());
        // Both the first request and every redirect are limited to http and https, with at most
        // five redirects followed.
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
        // Worker threads must not receive SIGALRM from name resolution.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        // An empty string makes libcurl offer every encoding it supports and decode the body, so
        // append() counts decoded bytes.
        curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, toMilliseconds(m_request.timeout));
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        if (m_request.method == HttpMethod::post) {
            curl_easy_setopt(curl, CURLOPT_POST, 1L);
            // POSTFIELDS keeps the pointer rather than a copy; it stays valid because m_request is
            // a const member living as long as the transfer.
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, m_request.body.data());
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(m_request.body.size()));
        }
        // Lets libcurl refuse a body whose announced length is over the limit, which failure()
        // reports as tooLarge; append() still enforces the limit when no length is announced.
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE,
                         static_cast<curl_off_t>(m_request.maxBodyBytes));
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Transfer::receive);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
        // Progress must be switched on, or the callback that checks cancellation and stalls never
        // runs.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Transfer::onCurlProgress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
    }

    static long toMilliseconds(dispatch::Seconds seconds) {
        // libcurl reads 0 as no time-out, so a non-positive value becomes 1 ms instead; 120 s
        // becomes 120000 ms, with + 0.5 rounding to the nearest millisecond.
        return seconds <= 0 ? 1L : static_cast<long>(seconds * 1000.0 + 0.5);
    }

    static size_t receive(char* data, size_t size, size_t count, void* context) {
        return static_cast<Transfer*>(context)->append(data, size * count);
    }

    size_t append(const char* data, size_t length) {
        // Returning anything other than `length` makes libcurl stop with a write error, and
        // failure() then reports the reason abort() saved.
        if (m_cancelled)
            return abort(ErrorKind::cancelled, "cancelled: " + m_request.url);
        m_lastActivity = SteadyClock::now();
        // m_received never exceeds maxBodyBytes, so this subtraction cannot wrap. With the default
        // limit of 8388608 and 8388000 bytes already received, 608 bytes remain, and a 1000-byte
        // chunk is refused.
        if (length > m_request.maxBodyBytes - m_received)
            return abort(ErrorKind::tooLarge,
                         "the answer from " + m_request.url + " is longer than " +
                             std::to_string(m_request.maxBodyBytes) + " bytes");
        if (m_file) {
            if (std::fwrite(data, 1, length, m_file) != length)
                return abort(ErrorKind::io, "cannot write " + m_destination->string() + ": " +
                                                std::strerror(errno));
        } else {
            m_body.append(data, length);
        }
        m_received += length;
        return length;
    }

    static int onCurlProgress(void* context, curl_off_t expected, curl_off_t received, curl_off_t,
                              curl_off_t) {
        return static_cast<Transfer*>(context)->progressed(static_cast<std::uint64_t>(expected),
                                                           static_cast<std::uint64_t>(received));
    }

    // A nonzero return stops the transfer from inside libcurl. libcurl keeps calling this even
    // while no data flows, which is how cancellation and stalls are noticed without new data.
    int progressed(std::uint64_t expected, std::uint64_t received) {
        if (m_cancelled) {
            abort(ErrorKind::cancelled, "cancelled: " + m_request.url);
            return 1;
        }
        // Measured from the last received chunk, or from the start of the request if none has come
        // yet.
        const auto silent = std::chrono::duration<double>(SteadyClock::now() - m_lastActivity);
        if (silent.count() >= m_request.stallTimeout) {
            abort(ErrorKind::timedOut, "no data from " + m_request.url + " for " +
                                           std::to_string(m_request.stallTimeout) + " s");
            return 1;
        }
        if (received != m_reportedBytes && m_handlers.onProgress) {
            m_reportedBytes = received;
            {
                std::lock_guard lock(m_latestMutex);
                m_latest = {received, expected};
            }
            // Only the call that flips the flag from false posts a block; later counts overwrite
            // m_latest and are carried by that same block.
            if (!m_progressPending.exchange(true))
                m_queue.async([self = shared_from_this()] { self->deliverProgress(); });
        }
        return 0;
    }

    void deliverProgress() {
        // The flag is cleared before m_latest is read, so counts stored after the read post a new
        // block instead of being lost.
        m_progressPending = false;
        HttpProgress latest;
        {
            std::lock_guard lock(m_latestMutex);
            latest = m_latest;
        }
        // This check runs on the delivery queue, so a cancel() made on that queue stops all later
        // progress deliveries.
        if (!m_cancelled && m_handlers.onProgress)
            m_handlers.onProgress(latest);
    }

    size_t abort(ErrorKind kind, std::string message) {
        // Only the first reason is kept, so a later cancellation does not replace a size or write
        // failure already recorded.
        if (!m_abortReason)
            m_abortReason = Error(kind, std::move(message));
        return 0;
    }

    Error failure(CURLcode code) const {
        // A callback abort reaches libcurl's result only as a write or callback error, so the
        // saved reason is the one reported.
        if (m_abortReason)
            return *m_abortReason;
        const std::string what = std::string(curl_easy_strerror(code)) + " (" + m_request.url + ")";
        switch (code) {
        case CURLE_OPERATION_TIMEDOUT:
            return {ErrorKind::timedOut, what};
        case CURLE_FILESIZE_EXCEEDED:
            return {ErrorKind::tooLarge, what};
        case CURLE_WRITE_ERROR:
            return {ErrorKind::io, what};
        default:
            return {ErrorKind::network, what};
        }
    }

    const HttpRequest m_request;
    const std::optional<std::filesystem::path> m_destination;
    HttpHandlers m_handlers;
    dispatch::Queue& m_queue;
    // Set by cancel() from any thread, and read by the worker, the delivery queue and complete().
    std::atomic<bool> m_cancelled = false;

    // Worker thread only.
    std::FILE* m_file = nullptr;
    std::string m_body;
    std::uint64_t m_received = 0;
    std::uint64_t m_reportedBytes = 0;
    SteadyClock::time_point m_lastActivity;
    std::optional<Error> m_abortReason;

    // Handed from the worker to the delivery queue.
    std::mutex m_latestMutex;
    HttpProgress m_latest;
    std::atomic<bool> m_progressPending = false;
};

std::shared_ptr<HttpTask> startTransfer(HttpRequest request,
                                        std::optional<std::filesystem::path> destination,
                                        HttpHandlers handlers, dispatch::Queue* queue) {
    auto transfer =
        std::make_shared<Transfer>(std::move(request), std::move(destination), std::move(handlers),
                                   queue ? *queue : dispatch::mainQueue());
    transfer->start();
    return transfer;
}

} // namespace

std::shared_ptr<HttpTask> HttpClient::fetch(HttpRequest request, HttpHandlers handlers,
                                            dispatch::Queue* deliveryQueue) {
    return startTransfer(std::move(request), std::nullopt, std::move(handlers), deliveryQueue);
}

std::shared_ptr<HttpTask> HttpClient::download(HttpRequest request,
                                               std::filesystem::path destination,
                                               HttpHandlers handlers,
                                               dispatch::Queue* deliveryQueue) {
    return startTransfer(std::move(request), std::move(destination), std::move(handlers),
                         deliveryQueue);
}

} // namespace net
