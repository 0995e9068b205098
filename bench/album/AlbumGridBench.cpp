// The album grid on a large album: the time until the first screenful of
// thumbnails is drawn with every picture showing and until every picture has
// arrived, the resident memory the open grid holds per photo and for the whole
// album, and the time to render each frame while scrolling the whole grid (at
// scale 2, the window's full picture, into one surface as the window draws),
// with the decoded-pixel cache's bytes at the end; and how the time to list every
// picture and the main thread's share of it grow with the album (BM_ListAlbum).
//
// The grid's cells decode off the main thread and show their pictures once the
// pixels arrive, so each frame first runs what the main queue holds (arrivals
// included, as a display's turn of the run loop does) and the scroll counts the
// frames drawn while a cell on screen still waited for its pixels.
//
// Every photo of the album is a copy of one 2000 x 1500 JPEG (a sample photograph
// enlarged, as an edited picture saved at photo size is); the grid asks for each
// at 1000 x 1000 aspect fill, a 1333 x 1000 picture that is lazily backed by its
// original and drawn from pixels decoded at thumbnail size.
//
// The machine is shared: compare figures from one run, and expect noise. A
// shared virtual machine may also pause a processor for tens of milliseconds at
// a time (seen here about twice a second, whatever runs); BM_MachinePauses
// measures that floor with frames that do only a scroll frame's pixel work, so
// the grid's long frames can be told from the machine's.
#include "ads/AdmodConfiguration.h"
#include "album/AlbumImageCell.h"
#include "album/AlbumScenes.h"
#include "album/AlbumVC.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Home.h"
#include "platform/graphics/DecodedBitmapCache.h"
#include "platform/graphics/ImageDecoder.h"
#include "platform/graphics/ImageEncoder.h"
#include "platform/graphics/ImageRenderer.h"
#include "platform/photos/ChangeRequests.h"
#include "platform/photos/PhotoLibrary.h"
#include "platform/ui/app/Window.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/rendering/Renderer.h"
#include "platform/ui/views/ImageView.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The sample photograph enlarged to 2000 x 1500 and saved as a JPEG in the home.
std::filesystem::path photoFile() {
    const auto path = foundation::homeDirectory() / "photo.jpg";
    const auto sample = graphics::decodeImageFile(VELMORA_SAMPLE_PHOTO);
    const graphics::Size size{2000, 1500};
    auto photo = graphics::ImageRenderer(size, {1, true}).image([&](graphics::GraphicsContext& c) {
        if (sample)
            c.drawImage(*sample.value(), graphics::Rect{{0, 0}, size});
        else
            c.fill(graphics::Rect{{0, 0}, size}, {0.3, 0.5, 0.7, 1});
    });
    const auto jpeg = graphics::encodeJpeg(*photo, 0.9).value();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(jpeg.data()),
               static_cast<std::streamsize>(jpeg.size()));
    return path;
}

// A fresh home, removed with everything in it when the benchmark ends: a thousand
// photos take hundreds of megabytes.
struct BenchHome {
    BenchHome() {
        char pattern[] = "/tmp/velmora-album-bench-XXXXXX";
        path = ::mkdtemp(pattern);
        foundation::setHomeDirectory(path);
    }
    ~BenchHome() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    BenchHome(const BenchHome&) = delete;
    BenchHome& operator=(const BenchHome&) = delete;

    std::filesystem::path path;
};

// Fills the current home with an album of `count` copies of the photo.
void fillLibrary(int count) {
    const auto file = photoFile();
    photos::PhotoLibrary::setAuthorizationStatus(photos::AuthorizationStatus::authorized);
    auto library = photos::PhotoLibrary::shared();
    (void)library->performChangesAndWait([&] {
        auto album =
            photos::AssetCollectionChangeRequest::creationRequestForAssetCollection("Velmora");
        std::vector<photos::ObjectPlaceholder> added;
        for (int i = 0; i < count; ++i) {
            auto request = photos::AssetChangeRequest::creationRequestForAssetFromImage(file);
            request->setCreationDate(photos::Date{} + std::chrono::hours(i));
            added.push_back(*request->placeholderForCreatedAsset());
        }
        album->addAssets(added);
    });
}

// The window's picture at scale 2, drawn as the desktop window draws it: into
// one surface kept for the window's life, so a frame faults in no fresh pages.
class WindowSurface {
public:
    explicit WindowSurface(const ui::Window& window)
        : m_surface(cairo_image_surface_create(
              CAIRO_FORMAT_ARGB32, static_cast<int>(window.bounds().width() * scale),
              static_cast<int>(window.bounds().height() * scale))) {}
    ~WindowSurface() { cairo_surface_destroy(m_surface); }
    WindowSurface(const WindowSurface&) = delete;
    WindowSurface& operator=(const WindowSurface&) = delete;

    void draw(const ui::Window& window) { ui::Renderer::renderScreen(window, m_surface, scale); }
    cairo_surface_t* surface() const { return m_surface; }

private:
    static constexpr double scale = 2;
    cairo_surface_t* m_surface;
};

struct Screen {
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::NavigationController> navigation;
    std::shared_ptr<AlbumVC> album;
};

// Frame times in milliseconds, over `seconds` of wall time.
void reportFrames(benchmark::State& state, std::vector<double> frames, double seconds) {
    std::ranges::sort(frames);
    const auto at = [&](double fraction) {
        return frames[static_cast<std::size_t>(fraction * static_cast<double>(frames.size() - 1))];
    };
    double total = 0;
    for (double ms : frames)
        total += ms;
    const auto over16 = std::ranges::count_if(frames, [](double ms) { return ms > 16; });
    state.counters["seconds"] = seconds;
    state.counters["frames"] = static_cast<double>(frames.size());
    state.counters["mean_frame_ms"] = total / static_cast<double>(frames.size());
    state.counters["median_frame_ms"] = at(0.5);
    state.counters["p99_frame_ms"] = at(0.99);
    state.counters["worst_frame_ms"] = frames.back();
    state.counters["frames_over_16ms"] = static_cast<double>(over16);
    state.counters["frames_over_16ms_per_second"] = static_cast<double>(over16) / seconds;
}

Screen openGrid() {
    Screen screen;
    screen.window = std::make_shared<ui::Window>(graphics::Rect::make(0, 0, 390, 844));
    screen.window->setSafeAreaInsets({47, 0, 34, 0});
    screen.window->makeKeyAndVisible();
    screen.navigation = ui::NavigationController::withRoot(std::make_shared<ui::ViewController>());
    screen.window->setRootViewController(screen.navigation);
    screen.album = ui::Storyboard::named("Album")->instantiate<AlbumVC>("AlbumVC");
    screen.navigation->pushViewController(screen.album, false);
    return screen;
}

// Whether every cell on screen shows its own picture, decoded.
bool everyVisibleCellShowsItsPicture(const Screen& screen, std::size_t atLeast) {
    const auto& album = *screen.album;
    if (album.listImage.size() < atLeast)
        return false;
    auto grid = album.collectionView.lock();
    for (const auto& indexPath : grid->indexPathsForVisibleItems()) {
        auto cell = std::dynamic_pointer_cast<AlbumImageCell>(grid->cellForItem(indexPath));
        auto view = cell ? cell->imageView.lock() : nullptr;
        const auto item = static_cast<std::size_t>(indexPath.item);
        if (!view || item >= album.listImage.size() || view->image() != album.listImage[item] ||
            view->isWaitingForPixels())
            return false;
    }
    return true;
}

void BM_OpenGrid(benchmark::State& state) {
    const int photos = static_cast<int>(state.range(0));
    constexpr std::size_t screenful = 15;
    const BenchHome home;
    fillLibrary(photos);
    double firstScreenful = 0, everything = 0, resident = 0, growth = 0;
    for (auto _ : state) {
        const double before = residentMegabytes();
        const auto start = Clock::now();
        Screen screen = openGrid();
        WindowSurface surface(*screen.window);
        // Drawn as a display would, on every turn, until the first screenful shows.
        const auto wanted = std::min<std::size_t>(screenful, photos);
        dispatch::RunLoop::main().runUntil(
            [&] {
                if (screen.album->listImage.size() < wanted)
                    return false;
                screen.window->layoutIfNeeded();
                surface.draw(*screen.window);
                return everyVisibleCellShowsItsPicture(screen, wanted);
            },
            120);
        firstScreenful = millisecondsSince(start);
        dispatch::RunLoop::main().runUntil(
            [&] { return screen.album->listImage.size() >= static_cast<std::size_t>(photos); },
            600);
        dispatch::RunLoop::main().runUntilIdle();
        everything = millisecondsSince(start);
        resident = residentMegabytes();
        growth = resident - before;
        screen.navigation->popToRootViewController(false);
        screen.window->setRootViewController(nullptr);
    }
    state.counters["first_screenful_drawn_ms"] = firstScreenful;
    state.counters["all_pictures_ms"] = everything;
    // The whole process, and what opening the grid added (run one size alone for a
    // clean figure: memory the allocator kept from an earlier run counts as before).
    state.counters["resident_MiB"] = resident;
    state.counters["resident_growth_MiB_per_photo"] = growth / photos;
}
BENCHMARK(BM_OpenGrid)->Arg(150)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The processor time the calling thread has used, in milliseconds: on a shared
// machine the thread's own work, whatever else runs.
double threadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Opening the grid on albums of growing size, as the window runs it: turns of the
// main loop, and a frame laid out and drawn whenever a display's 16.7 ms have
// passed, until every picture is listed. Counts the time to list them all; the
// main thread's processor time in turns (the arrivals and reloads) and in frames
// (layout and drawing, which grow with the time spent listing); and the longest
// turn and frame, in processor time and in wall time (which a loaded machine
// stretches), the longest a person would see the window stall, and of them the
// push that opens the grid alone. The grid's own
// work should grow with the number of photos, not faster.
void BM_ListAlbum(benchmark::State& state) {
    const int photos = static_cast<int>(state.range(0));
    constexpr double frameMilliseconds = 1000.0 / 60;
    const BenchHome home;
    fillLibrary(photos);
    double listed = 0, turnsCpu = 0, framesCpu = 0, longestCpu = 0, longestWall = 0;
    double openCpu = 0, openWall = 0;
    int frames = 0;
    const auto count = [&](double& total, double cpuStart, Clock::time_point wallStart) {
        const double cpu = threadMilliseconds() - cpuStart;
        total += cpu;
        longestCpu = std::max(longestCpu, cpu);
        longestWall = std::max(longestWall, millisecondsSince(wallStart));
    };
    for (auto _ : state) {
        const auto start = Clock::now();
        // Pushing the screen loads it, on the main thread too.
        const double openStart = threadMilliseconds();
        Screen screen = openGrid();
        WindowSurface surface(*screen.window);
        openCpu = threadMilliseconds() - openStart;
        openWall = millisecondsSince(start);
        count(turnsCpu, openStart, start);
        auto lastFrame = Clock::now();
        const auto wanted = static_cast<std::size_t>(photos);
        while (screen.album->listImage.size() < wanted && millisecondsSince(start) < 600'000) {
            const auto turnStart = Clock::now();
            const double turnCpu = threadMilliseconds();
            const bool ran = dispatch::RunLoop::main().runOnce();
            if (ran)
                count(turnsCpu, turnCpu, turnStart);
            if (millisecondsSince(lastFrame) >= frameMilliseconds) {
                lastFrame = Clock::now();
                const double frameCpu = threadMilliseconds();
                screen.window->layoutIfNeeded();
                surface.draw(*screen.window);
                count(framesCpu, frameCpu, lastFrame);
                ++frames;
            } else if (!ran) {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        }
        listed = millisecondsSince(start);
        screen.navigation->popToRootViewController(false);
        screen.window->setRootViewController(nullptr);
        dispatch::RunLoop::main().runUntilIdle();
    }
    state.counters["listed_ms"] = listed;
    state.counters["turns_cpu_ms"] = turnsCpu;
    state.counters["frames_cpu_ms"] = framesCpu;
    state.counters["frames"] = frames;
    state.counters["longest_cpu_ms"] = longestCpu;
    state.counters["longest_wall_ms"] = longestWall;
    state.counters["open_cpu_ms"] = openCpu;
    state.counters["open_wall_ms"] = openWall;
}
BENCHMARK(BM_ListAlbum)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_ScrollWholeGrid(benchmark::State& state) {
    const int photos = static_cast<int>(state.range(0));
    const BenchHome home;
    fillLibrary(photos);
    Screen screen = openGrid();
    dispatch::RunLoop::main().runUntil(
        [&] { return screen.album->listImage.size() >= static_cast<std::size_t>(photos); }, 600);
    dispatch::RunLoop::main().runUntilIdle();
    auto grid = screen.album->collectionView.lock();
    WindowSurface surface(*screen.window);
    std::vector<double> frames;
    int framesWaiting = 0;
    const auto scrollStart = Clock::now();
    for (auto _ : state) {
        for (double y = grid->minimumContentOffset().y; y <= grid->maximumContentOffset().y;
             y += 12) {
            const auto start = Clock::now();
            dispatch::RunLoop::main().runUntilIdle();
            grid->setContentOffset({0, y});
            screen.window->layoutIfNeeded();
            surface.draw(*screen.window);
            frames.push_back(millisecondsSince(start));
            if (!everyVisibleCellShowsItsPicture(screen, static_cast<std::size_t>(photos)))
                ++framesWaiting;
        }
    }
    const double seconds = millisecondsSince(scrollStart) / 1000;
    // The first frame draws the whole first screenful, which BM_OpenGrid times.
    state.counters["first_frame_ms"] = frames.front();
    reportFrames(state, {frames.begin() + 1, frames.end()}, seconds);
    state.counters["frames_with_a_cell_waiting"] = framesWaiting;
    state.counters["resident_MiB"] = residentMegabytes();
    state.counters["decoded_cache_MiB"] =
        static_cast<double>(graphics::DecodedBitmapCache::shared().byteCount()) / (1 << 20);
    screen.navigation->popToRootViewController(false);
    screen.window->setRootViewController(nullptr);
}
BENCHMARK(BM_ScrollWholeGrid)->Arg(150)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The floor the machine sets: for about as long as a scroll of the whole grid
// takes, frames that do a scroll frame's pixel work and nothing else. Each clears
// the window's surface and copies a screenful of thumbnails (six rows of three,
// 341 x 256 pixels) from as many as the decoded-pixel cache holds, moving on a
// row every seven frames as the scroll does. No view, layout or worker takes
// part, so the long frames here are the machine's.
void BM_MachinePauses(benchmark::State& state) {
    constexpr int thumbnailWidth = 341, thumbnailHeight = 256, columns = 3, rows = 6;
    constexpr int thumbnailCount = 700, framesPerRow = 7;
    const auto window = std::make_shared<ui::Window>(graphics::Rect::make(0, 0, 390, 844));
    WindowSurface surface(*window);
    std::vector<cairo_surface_t*> thumbnails;
    for (int i = 0; i < thumbnailCount; ++i) {
        auto* thumbnail =
            cairo_image_surface_create(CAIRO_FORMAT_ARGB32, thumbnailWidth, thumbnailHeight);
        cairo_t* cr = cairo_create(thumbnail);
        cairo_set_source_rgb(cr, (i % 7) / 7.0, (i % 11) / 11.0, (i % 13) / 13.0);
        cairo_paint(cr);
        cairo_destroy(cr);
        thumbnails.push_back(thumbnail);
    }
    std::vector<double> frames;
    const auto start = Clock::now();
    for (auto _ : state) {
        for (int frame = 0; millisecondsSince(start) < 10'000; ++frame) {
            const auto frameStart = Clock::now();
            cairo_t* cr = cairo_create(surface.surface());
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_paint(cr);
            const int firstRow = frame / framesPerRow % (thumbnailCount / columns - rows);
            const int offset = frame % framesPerRow * (thumbnailHeight / framesPerRow);
            for (int cell = 0; cell < rows * columns; ++cell) {
                cairo_set_source_surface(cr, thumbnails[firstRow * columns + cell],
                                         cell % columns * (thumbnailWidth + 4),
                                         cell / columns * (thumbnailHeight + 8) - offset);
                cairo_paint(cr);
            }
            cairo_destroy(cr);
            frames.push_back(millisecondsSince(frameStart));
        }
    }
    for (auto* thumbnail : thumbnails)
        cairo_surface_destroy(thumbnail);
    reportFrames(state, std::move(frames), millisecondsSince(start) / 1000);
}
BENCHMARK(BM_MachinePauses)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    foundation::Bundle::setMainBundleDirectory(VELMORA_BUNDLE_DIR);
    foundation::Device::setMainScreen({390, 844, 2});
    // No ad network here: the switch off keeps the banner and interstitial quiet.
    AdmodConfiguration::shared().setAllowShowAds(false);
    ui::Storyboard::registerStoryboard("Album", "AlbumVC", album::albumScenes());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
