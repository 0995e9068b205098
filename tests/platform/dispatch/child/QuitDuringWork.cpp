// A program that quits while blocks of the global queues are still shrinking
// pictures and printing a console line for each, as a person quitting after a long
// session of saves does. Exits 0 when no block ran once the static objects began
// to be destroyed; a block that finds itself running then ends the process with 3.
// Prints how many pictures were finished when main returned.
#include "platform/dispatch/Queue.h"
#include "platform/dispatch/WorkerPool.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/Home.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Small enough that the blocks running at quit finish well inside the exit's wait
// for them even under the thread sanitizer on a loaded machine: past that wait the
// exit goes on without them by design, and this program would report a late block.
constexpr int pictureCount = 40;
constexpr int shrinksPerPicture = 10;
constexpr int side = 256;

// Trivially destructible, so still readable while the static objects go.
std::atomic<bool> staticsAlive{false};
std::atomic<int> picturesStarted{0};
std::atomic<int> picturesFinished{0};

// A static object like the program's own: its destruction marks the moment blocks
// must no longer run, and it lingers so that a block still running is seen.
struct StaticsWatch {
    StaticsWatch() { staticsAlive = true; }
    ~StaticsWatch() {
        staticsAlive = false;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    StaticsWatch(const StaticsWatch&) = delete;
    StaticsWatch& operator=(const StaticsWatch&) = delete;
} watch;

// Halves a side x side grey picture by averaging 2 x 2 blocks, in row bands.
void shrink(const std::vector<std::uint8_t>& picture, std::vector<std::uint8_t>& half) {
    dispatch::parallelForRows(side / 2, 8, [&](int first, int end) {
        for (int y = first; y < end; ++y)
            for (int x = 0; x < side / 2; ++x) {
                const std::size_t at = static_cast<std::size_t>(2 * y * side + 2 * x);
                half[static_cast<std::size_t>(y * side / 2 + x)] = static_cast<std::uint8_t>(
                    (picture[at] + picture[at + 1] + picture[at + side] + picture[at + side + 1]) /
                    4);
            }
    });
}

void shrinkAndReport(int picture) {
    std::vector<std::uint8_t> full(side * side, static_cast<std::uint8_t>(picture));
    std::vector<std::uint8_t> half(side * side / 4);
    for (int round = 0; round < shrinksPerPicture; ++round) {
        shrink(full, half);
        if (!staticsAlive) {
            static constexpr char message[] = "a block ran after the statics were destroyed\n";
            static_cast<void>(::write(STDERR_FILENO, message, sizeof message - 1));
            ::_exit(3);
        }
        foundation::consolePrint("Picture " + std::to_string(picture) + " shrunk " +
                                 std::to_string(round + 1) + " times");
    }
    ++picturesFinished;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s HOME\n", argv[0]);
        return 2;
    }
    foundation::setHomeDirectory(argv[1]);
    for (int picture = 0; picture < pictureCount; ++picture)
        dispatch::globalQueue(dispatch::QoS::utility).async([picture] {
            ++picturesStarted;
            shrinkAndReport(picture);
        });
    while (picturesStarted < 2)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::printf("%d of %d pictures finished at quit\n", picturesFinished.load(), pictureCount);
    return 0;
}
