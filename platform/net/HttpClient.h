//===- platform/net/HttpClient.h - The program's one way to talk HTTP ------===//
//
// Every transfer over http:// or https:// goes through here: a GET or a POST with a
// body (the ad server takes JSON), answered either in memory, up to a size limit,
// or streamed into a file so that a large object is never held whole in memory.
//
// A transfer runs on a worker thread of its own. Its progress and its one
// completion are delivered on the serial queue the caller names (the main queue
// unless told otherwise), so the caller's state is touched from that queue only:
//
//     net::HttpRequest request{.url = "https://example.com/models/a.onnx"};
//     auto task = net::HttpClient::download(request, "/tmp/a.part", {
//         .onProgress = [](const net::HttpProgress& p) { ... },
//         .onCompletion = [](foundation::Result<net::HttpResponse> r) { ... }});
//     task->cancel();   // completion then reports `cancelled`
//
// The completion runs exactly once. Failures are `foundation::Error`s of kind
//  - network: no connection, refused, a broken or truncated body, an HTTP status
//    outside 200-299 for a download to a file;
//  - timedOut: the whole transfer took longer than `timeout`, or no byte arrived for
//    `stallTimeout`;
//  - tooLarge: the body is longer than `maxBodyBytes`;
//  - cancelled: cancel() came before the transfer ended;
//  - io: the file could not be created or written (a full disk, a size limit).
//
// The two time-outs are safety nets on real time, independent of the dispatch
// clock: a caller that needs a time-out of its own behaviour (how long a person
// waits) keeps it itself, on the dispatch clock, and cancels the task.
//
// A download writes into exactly the file it is given, creating or truncating it,
// and removes that file again when the transfer fails, so only a complete body is
// ever left there. Callers that must never expose a half-written file under its
// final name download to a temporary name beside it and rename on success.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/dispatch/Clock.h"
#include "platform/foundation/Result.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace dispatch {
class Queue;
}

namespace net {

enum class HttpMethod { get, post };

struct HttpRequest {
    std::string url;
    HttpMethod method = HttpMethod::get;
    // Sent with a POST; ignored for a GET.
    std::string body;
    // Extra header lines, e.g. {"Content-Type", "application/json"}.
    std::vector<std::pair<std::string, std::string>> headers;
    // Real seconds the whole transfer may take, connection included.
    dispatch::Seconds timeout = 120;
    // Real seconds without a single byte received before the transfer is abandoned.
    dispatch::Seconds stallTimeout = 30;
    // The longest body accepted, in memory or into a file; the transfer stops as
    // soon as more arrives.
    std::uint64_t maxBodyBytes = 8u << 20;
};

struct HttpResponse {
    long status = 0;
    // Content-Type of the answer, empty when the server named none.
    std::string contentType;
    // The body when answered in memory; empty for a download to a file.
    std::string body;
    // The body's length in bytes, in memory or on disk.
    std::uint64_t bodyBytes = 0;

    bool succeeded() const { return status >= 200 && status <= 299; }
};

struct HttpProgress {
    std::uint64_t receivedBytes = 0;
    // The announced length of the body; 0 when the server did not say.
    std::uint64_t expectedBytes = 0;
};

struct HttpHandlers {
    // Called on the delivery queue when more of the body has arrived. Calls are
    // coalesced: one pending delivery carries the latest counts.
    std::function<void(const HttpProgress&)> onProgress;
    std::function<void(foundation::Result<HttpResponse>)> onCompletion;
};

// A running transfer. Dropping the handle does not stop the transfer.
class HttpTask {
public:
    virtual ~HttpTask() = default;
    // Stops the transfer as soon as its worker notices (at the latest within a
    // second); the completion then reports `cancelled` unless the
    // transfer had already ended. No progress is delivered after cancel() returns
    // if cancel() is called on the delivery queue.
    virtual void cancel() = 0;
    virtual bool isCancelled() const = 0;
};

class HttpClient {
public:
    // Answers the body in memory. Every HTTP status counts as an answer; the caller
    // reads `HttpResponse::status`. `deliveryQueue` must be serial and outlive the
    // transfer (the main queue always does).
    static std::shared_ptr<HttpTask> fetch(HttpRequest request, HttpHandlers handlers,
                                           dispatch::Queue* deliveryQueue = nullptr);

    // Streams the body into `destination`. A status outside 200-299 fails with
    // `network`, and nothing is left at `destination` after any failure.
    static std::shared_ptr<HttpTask> download(HttpRequest request,
                                              std::filesystem::path destination,
                                              HttpHandlers handlers,
                                              dispatch::Queue* deliveryQueue = nullptr);
};

} // namespace net
