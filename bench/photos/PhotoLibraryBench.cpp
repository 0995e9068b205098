// Photo-library costs at phone-photo size: saving a 12-megapixel picture, the
// peak memory of saving 100, 1,000 and 5,000 photos in one change,
// fetching a 1,000-asset album, 1,000 thumbnail requests (1000 x 1000, aspect
// fill) from 12-megapixel JPEG originals on all cores, alone and with their
// pixels decoded beside vipsthumbnail doing the same, opening a 1,000-asset
// library alone (its tidy-up), and recovering 1,000 small originals after the
// database was damaged (the bookkeeping of recovery; decoding a photo adds its
// own decode time per original).
#include "platform/dispatch/Queue.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/DataFiles.h"
#include "platform/foundation/Home.h"
#include "platform/graphics/ImageDecoder.h"
#include "platform/graphics/ImageEncoder.h"
#include "platform/graphics/ImageRenderer.h"
#include "platform/photos/ChangeRequests.h"
#include "platform/photos/ImageManager.h"
#include "platform/photos/PhotoLibrary.h"

#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>
#include <unistd.h>

namespace {

using namespace photos;

constexpr graphics::Size photoSize{4000, 3000};
// The request benchmark cycles through this many distinct originals.
constexpr int requestOriginals = 24;
constexpr int requestsPerRun = 1000;

// A sample photograph enlarged to 12 megapixels, so the JPEG compresses like a
// photo; smooth gradients with grain when the sample is not there.
graphics::ImagePtr twelveMegapixelPhoto() {
    static const graphics::ImagePtr photo = [] {
        const auto sample = graphics::decodeImageFile(VELMORA_SAMPLE_PHOTO);
        return graphics::ImageRenderer(photoSize, {1, true})
            .image([&](graphics::GraphicsContext& context) {
                if (sample) {
                    context.drawImage(*sample.value(), graphics::Rect{{0, 0}, photoSize});
                    return;
                }
                std::minstd_rand grain(7);
                for (int y = 0; y < 3000; y += 4)
                    context.fill(graphics::Rect::make(0, y, 4000, 4),
                                 {(y / 12 + grain() % 9) / 255.0, 0.4, 0.6, 1});
            });
    }();
    return photo;
}

const foundation::Data& twelveMegapixelJpeg() {
    static const foundation::Data jpeg =
        graphics::encodeJpeg(*twelveMegapixelPhoto(), 0.95).value();
    return jpeg;
}

std::shared_ptr<PhotoLibrary> libraryIn(const char* name) {
    return PhotoLibrary::open(foundation::homeDirectory() / name);
}

void saveTwelveMegapixelPhoto(benchmark::State& state) {
    const auto photo = twelveMegapixelPhoto();
    auto library = libraryIn("SaveLibrary");
    for (auto _ : state) {
        const auto saved = library->performChangesAndWait(
            [&] { AssetChangeRequest::creationRequestForAsset(photo); });
        if (!saved)
            state.SkipWithError(saved.error().message.c_str());
    }
    state.counters["MiB"] = static_cast<double>(twelveMegapixelJpeg().size()) / (1 << 20);
}
BENCHMARK(saveTwelveMegapixelPhoto)->Unit(benchmark::kMillisecond)->UseRealTime();

// The process's resident memory now, and its peak since the last reset, in MiB.
double statusMegabytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with(field))
            return std::stod(line.substr(std::strlen(field))) / 1024;
    }
    return 0;
}

// Forgets the peak so far (Linux 4.0 and later), so the next peak is this step's.
void resetPeakResident() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// One change importing `count` copies of a 2000 x 1500 JPEG (about 0.7 MB, as a
// phone's photo), with the peak resident memory the change added: a batch must
// not hold every original until it commits.
void saveBatchOfPhotos(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const graphics::Size size{2000, 1500};
    const auto photo =
        graphics::ImageRenderer(size, {1, true}).image([&](graphics::GraphicsContext& context) {
            context.drawImage(*twelveMegapixelPhoto(), graphics::Rect{{0, 0}, size});
        });
    const auto file = foundation::homeDirectory() / "batch-photo.jpg";
    const auto jpeg = graphics::encodeJpeg(*photo, 0.95).value();
    (void)foundation::writeAtomically(file, jpeg);
    double peakGrowth = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto folder = foundation::homeDirectory() / "BatchLibrary";
        auto library = PhotoLibrary::open(folder);
        const double before = statusMegabytes("VmRSS:");
        resetPeakResident();
        state.ResumeTiming();
        const auto saved = library->performChangesAndWait([&] {
            for (int i = 0; i < count; ++i)
                AssetChangeRequest::creationRequestForAssetFromImage(file);
        });
        state.PauseTiming();
        peakGrowth = statusMegabytes("VmHWM:") - before;
        if (!saved)
            state.SkipWithError(saved.error().message.c_str());
        library.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        state.ResumeTiming();
    }
    state.counters["photo_MiB"] = static_cast<double>(jpeg.size()) / (1 << 20);
    state.counters["peak_growth_MiB"] = peakGrowth;
}
BENCHMARK(saveBatchOfPhotos)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

void fetchThousandAssetAlbum(benchmark::State& state) {
    auto library = libraryIn("FetchLibrary");
    const auto tiny =
        graphics::encodeJpeg(*graphics::ImageRenderer({8, 8}, {1, true}).image([](auto&) {}), 0.9);
    const auto tinyFile = foundation::homeDirectory() / "tiny.jpg";
    (void)foundation::writeAtomically(tinyFile, tiny.value());
    std::string albumIdentifier;
    (void)library->performChangesAndWait([&] {
        auto album = AssetCollectionChangeRequest::creationRequestForAssetCollection("Velmora");
        albumIdentifier = album->placeholderForCreatedAssetCollection()->localIdentifier();
        for (int i = 0; i < 1000; ++i)
            album->addAssets(
                std::vector{*AssetChangeRequest::creationRequestForAssetFromImage(tinyFile)
                                 ->placeholderForCreatedAsset()});
    });
    const FetchOptions byTitle{Predicate::withFormat("title = %@", {"Velmora"})};
    std::size_t count = 0;
    for (auto _ : state) {
        const auto albums = library->fetchAssetCollections(
            AssetCollectionType::album, AssetCollectionSubtype::albumRegular, byTitle);
        count = library->fetchAssets(*albums.firstObject()).count();
        benchmark::DoNotOptimize(count);
    }
    if (count != 1000)
        state.SkipWithError("the album does not hold 1,000 assets");
}
BENCHMARK(fetchThousandAssetAlbum)->Unit(benchmark::kMillisecond);

// A library folder holding `count` tiny imported photos, no longer open; made
// once, however often a benchmark is run.
std::filesystem::path libraryOfTinyPhotos(const char* name, int count) {
    const auto folder = foundation::homeDirectory() / name;
    if (std::filesystem::exists(folder))
        return folder;
    const auto tiny =
        graphics::encodeJpeg(*graphics::ImageRenderer({8, 8}, {1, true}).image([](auto&) {}), 0.9);
    const auto tinyFile = foundation::homeDirectory() / "tiny.jpg";
    (void)foundation::writeAtomically(tinyFile, tiny.value());
    (void)PhotoLibrary::open(folder)->performChangesAndWait([&] {
        for (int i = 0; i < count; ++i)
            AssetChangeRequest::creationRequestForAssetFromImage(tinyFile);
    });
    return folder;
}

void openThousandAssetLibraryAlone(benchmark::State& state) {
    const auto folder = libraryOfTinyPhotos("OpenLibrary", 1000);
    for (auto _ : state)
        benchmark::DoNotOptimize(PhotoLibrary::open(folder));
}
BENCHMARK(openThousandAssetLibraryAlone)->Unit(benchmark::kMillisecond);

void recoverThousandOriginalsOfADamagedLibrary(benchmark::State& state) {
    const auto folder = libraryOfTinyPhotos("DamagedLibrary", 1000);
    const auto damage = foundation::Data::fromString(std::string(4096, 'x'));
    std::size_t recovered = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().filename().string().starts_with("Photos.sqlite"))
                std::filesystem::remove(entry.path());
        (void)foundation::writeAtomically(folder / "Photos.sqlite", damage);
        state.ResumeTiming();
        recovered = PhotoLibrary::open(folder)->fetchAssets().count();
    }
    if (recovered != 1000)
        state.SkipWithError("not every original came back");
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(recoverThousandOriginalsOfADamagedLibrary)->Unit(benchmark::kMillisecond);

std::vector<Asset> requestAssets() {
    static const std::vector<Asset> assets = [] {
        auto library = libraryIn("RequestLibrary");
        const auto original = foundation::homeDirectory() / "photo.jpg";
        (void)foundation::writeAtomically(original, twelveMegapixelJpeg());
        std::vector<std::filesystem::path> files(requestOriginals, original);
        std::vector<Asset> imported;
        for (auto& asset : library->importFiles(files))
            imported.push_back(asset.value());
        return imported;
    }();
    return assets;
}

void requestThousandThumbnails(benchmark::State& state) {
    const auto assets = requestAssets();
    auto manager = ImageManager::defaultManager();
    ImageRequestOptions options;
    options.deliveryMode = ImageRequestOptionsDeliveryMode::highQualityFormat;
    options.version = ImageRequestOptionsVersion::original;
    int delivered = 0;
    for (auto _ : state) {
        int answered = 0;
        for (int i = 0; i < requestsPerRun; ++i)
            manager->requestImage(assets[i % assets.size()], {1000, 1000},
                                  ImageContentMode::aspectFill, options,
                                  [&](graphics::ImagePtr image, const ImageResultInfo&) {
                                      ++answered;
                                      delivered += image ? 1 : 0;
                                  });
        dispatch::RunLoop::main().runUntil([&] { return answered == requestsPerRun; }, 600);
    }
    if (delivered != requestsPerRun * static_cast<int>(state.iterations()))
        state.SkipWithError("some requests gave no picture");
    state.SetItemsProcessed(state.iterations() * requestsPerRun);
}
BENCHMARK(requestThousandThumbnails)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// Like with like against vipsthumbnail: each side ends with decoded pixels at the
// asked size, 1333 x 1000 (a 1000 x 1000 aspect-fill request of a 4000 x 3000
// photo). Here the request answers its lazily backed picture (after decoding the
// original at 1/8 to prove it whole) and a worker then decodes its pixels, on
// all cores. The time counts until every picture has its pixels.
void requestThousandThumbnailsWithTheirPixels(benchmark::State& state) {
    const auto assets = requestAssets();
    auto manager = ImageManager::defaultManager();
    ImageRequestOptions options;
    options.deliveryMode = ImageRequestOptionsDeliveryMode::highQualityFormat;
    options.version = ImageRequestOptionsVersion::original;
    std::atomic<int> decoded{0}, rightSize{0};
    for (auto _ : state) {
        decoded = 0;
        for (int i = 0; i < requestsPerRun; ++i)
            manager->requestImage(
                assets[i % assets.size()], {1000, 1000}, ImageContentMode::aspectFill, options,
                [&](graphics::ImagePtr image, const ImageResultInfo&) {
                    dispatch::globalQueue(dispatch::QoS::userInitiated).async([&, image] {
                        const auto pixels = image ? image->bitmap() : nullptr;
                        if (pixels && pixels->width() == 1333 && pixels->height() == 1000)
                            ++rightSize;
                        ++decoded;
                    });
                });
        dispatch::RunLoop::main().runUntil([&] { return decoded == requestsPerRun; }, 600);
    }
    if (rightSize != requestsPerRun * static_cast<int>(state.iterations()))
        state.SkipWithError("some pictures did not decode at 1333 x 1000");
    state.SetItemsProcessed(state.iterations() * requestsPerRun);
}
BENCHMARK(requestThousandThumbnailsWithTheirPixels)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

// The peer, when Debian's libvips-tools is installed: vipsthumbnail shrinking
// the same originals to 1333 x 1000 and writing the decoded pixels uncompressed
// (its ".v" format, no encoding), one process per core each taking its share of
// the thousand, so that its start-up is paid once per core.
void vipsthumbnailThousandThumbnails(benchmark::State& state) {
    if (std::system("command -v vipsthumbnail > /dev/null 2>&1") != 0) {
        state.SkipWithError("vipsthumbnail is not installed (Debian: libvips-tools)");
        return;
    }
    const auto original = foundation::homeDirectory() / "photo.jpg";
    (void)requestAssets();
    const unsigned processes = std::max(1u, std::thread::hardware_concurrency());
    std::string command = "(";
    for (unsigned p = 0; p < processes; ++p) {
        const auto folder = foundation::homeDirectory() / ("vips-" + std::to_string(p));
        std::filesystem::create_directories(folder);
        command += " vipsthumbnail --size 1333x1000 -o '" + (folder / "%s.v").string() + "'";
        for (int i = static_cast<int>(p); i < requestsPerRun; i += static_cast<int>(processes))
            command += " '" + original.string() + "'";
        command += " &";
    }
    command += " wait)";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("vipsthumbnail failed");
    }
    state.SetItemsProcessed(state.iterations() * requestsPerRun);
}
BENCHMARK(vipsthumbnailThousandThumbnails)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

void requestOneThumbnailSynchronously(benchmark::State& state) {
    const auto assets = requestAssets();
    ImageRequestOptions options;
    options.isSynchronous = true;
    for (auto _ : state)
        ImageManager::defaultManager()->requestImage(
            assets[0], {1000, 1000}, ImageContentMode::aspectFill, options,
            [](graphics::ImagePtr image, const ImageResultInfo&) {
                benchmark::DoNotOptimize(image);
            });
}
BENCHMARK(requestOneThumbnailSynchronously)->Unit(benchmark::kMillisecond);

} // namespace

// A private home, so the benchmarks never touch a person's photo library.
int main(int argc, char** argv) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "velmora-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return 2;
    foundation::setHomeDirectory(pattern);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(pattern, ignored);
    return 0;
}
