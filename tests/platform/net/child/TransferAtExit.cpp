// A program that ends while a transfer is still under way, as a person quitting
// during a download does. The transfer answers once the program's static objects
// are gone: handing its answer to the main queue must still be safe. Exits 0 when
// nothing went wrong; the sanitizers turn a use of a destroyed queue into a
// failure.
#include "platform/net/HttpClient.h"
#include "tests/platform/net/LoopbackServer.h"

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

// Runs after the static objects made later are destroyed (exit handlers run in
// reverse order of registration), and gives the transfer time to answer then.
void lingerAfterStaticDestructors() {
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
}

} // namespace

int main() {
    std::atexit(lingerAfterStaticDestructors);
    // Kept for the life of the process: its thread still answers after main returns.
    static auto* const server = new nettest::LoopbackServer;
    server->server.Get("/late", [](const httplib::Request&, httplib::Response& response) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        response.set_content("late", "text/plain");
    });
    server->start();
    net::HttpRequest request;
    request.url = server->url("/late");
    net::HttpClient::fetch(std::move(request), {});
    return 0;
}
