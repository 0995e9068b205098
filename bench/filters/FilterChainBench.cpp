// Typical chains through the framework, each beside the same maths written as
// OpenCV calls, so they can be compared in one run. Each chain runs at 0.5, 2,
// 12 and 48 megapixels (4:3), plus the size it is used at (a 500x375 working
// copy, a 1280x720 camera frame):
//  - sketch + blend with a paper texture,
//  - colour adjustments (brightness, contrast, saturation),
//  - toon + vignette,
//  - the heavy live chain (saturation → sketch → dissolve blend with a texture
//    → lookup → vignette) into a render view.
// OpenCV runs two ways: `OpenCVBanded` splits each picture into row bands
// over cv::parallel_for_ so every core works (output identical to one
// whole-picture call), and `OpenCVPlain` makes whole-picture calls, most of
// which OpenCV runs on one thread. Sketch + blend also has `OpenCVFused`, the
// fastest peer: the engine's maths written apart from it as one pass per row
// on OpenCV's thread pool. The peers of sketch + blend report how far their
// picture is from the engine's: `max_level_difference`, the largest
// difference of one byte, and `differing_bytes`, the share of bytes that
// differ. Items per second are pixels, so the cost per megapixel can be
// compared across sizes. bench/filters/ratios.py turns a JSON run into the
// table of ratios.
// The lookup alone on a 1280x720 frame, the live chain's heaviest stage, is
// timed too, without an OpenCV counterpart, and so is copying each picture
// once in row bands on every core (`MemoryCopy`), the least any chain that
// reads a photo and writes a picture of its size can take, and reading two
// pictures into a third (`MemoryTwoIntoOne`), the least for sketch + blend.
#include "platform/dispatch/WorkerPool.h"
#include "platform/filters/Blends.h"
#include "platform/filters/ColorAdjustments.h"
#include "platform/filters/EdgeDetection.h"
#include "platform/filters/LookupFilter.h"
#include "platform/filters/PictureOutput.h"
#include "platform/filters/RenderView.h"
#include "platform/filters/Vignette.h"
#include "platform/graphics/ImageEncoder.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <memory>
#include <opencv2/core.hpp>
#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>
#include <utility>

namespace {

// A photograph-like picture: smooth gradients, texture and hard edges.
graphics::ImagePtr syntheticPhoto(int width, int height) {
    auto bitmap = graphics::Bitmap::make(width, height);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = bitmap->row(y);
        for (int x = 0; x < width; ++x) {
            const double u = static_cast<double>(x) / width, v = static_cast<double>(y) / height;
            const bool disc = std::hypot(u - 0.6, v - 0.4) < 0.2;
            const int noise = (x * 7919 + y * 104729) % 23;
            row[4 * x] = static_cast<std::uint8_t>(disc ? 40 : 60 + 150 * v + noise);
            row[4 * x + 1] = static_cast<std::uint8_t>(disc ? 200 : 90 + 100 * u + noise);
            row[4 * x + 2] =
                static_cast<std::uint8_t>(disc ? 220 : 120 + 80 * std::sin(9 * u) + noise);
            row[4 * x + 3] = 255;
        }
    }
    return graphics::Image::make(std::move(bitmap));
}

graphics::ImagePtr paperTexture() {
    return syntheticPhoto(640, 480);
}

// A 512x512 lookup table that warms colours.
graphics::ImagePtr warmLookup() {
    auto bitmap = graphics::Bitmap::make(512, 512);
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x) {
            const int n = (y / 64) * 8 + x / 64;
            std::uint8_t* p = bitmap->row(y) + 4 * x;
            p[0] = static_cast<std::uint8_t>(n * 255 / 63 * 0.8);
            p[1] = static_cast<std::uint8_t>((y % 64) * 255 / 63);
            p[2] = static_cast<std::uint8_t>(std::min(255, (x % 64) * 255 / 63 + 20));
            p[3] = 255;
        }
    return graphics::Image::make(std::move(bitmap));
}

cv::Mat asMat(const graphics::Image& image) {
    const auto& bitmap = *image.bitmap();
    return cv::Mat(bitmap.height(), bitmap.width(), CV_8UC4,
                   const_cast<std::uint8_t*>(bitmap.pixels()),
                   static_cast<std::size_t>(bitmap.stride()));
}

// Every chain's picture sizes: its own, then 0.5, 2, 12 and 48 megapixels.
void sizes(benchmark::internal::Benchmark* benchmark, std::pair<int, int> own) {
    benchmark->Args({own.first, own.second});
    for (const auto& [width, height] :
         {std::pair{816, 612}, std::pair{1632, 1224}, std::pair{4000, 3000}, std::pair{8000, 6000}})
        benchmark->Args({width, height});
}

void workingCopySizes(benchmark::internal::Benchmark* benchmark) {
    sizes(benchmark, {500, 375});
}

void cameraSizes(benchmark::internal::Benchmark* benchmark) {
    sizes(benchmark, {1280, 720});
}

int widthOf(const benchmark::State& state) {
    return static_cast<int>(state.range(0));
}

int heightOf(const benchmark::State& state) {
    return static_cast<int>(state.range(1));
}

// How far a peer's picture is from the engine's, as two counters.
void recordDifference(benchmark::State& state, const cv::Mat& peer, const graphics::Image& engine) {
    const cv::Mat reference = asMat(engine);
    cv::Mat difference;
    cv::absdiff(peer, reference, difference);
    double largest = 0;
    cv::minMaxIdx(difference.reshape(1), nullptr, &largest);
    const double bytes = static_cast<double>(difference.total()) * difference.channels();
    state.counters["max_level_difference"] = largest;
    state.counters["differing_bytes"] = cv::countNonZero(difference.reshape(1)) / bytes;
}

// Made just before a benchmark's loop: when the benchmark ends it counts the
// pixels made and the whole process's processor time per frame (every thread's,
// the framework's and OpenCV's), a measure of the work done that other load on
// a shared machine distorts less than wall time. (A peer whose idle threads
// spin counts that spinning too.)
class FrameCounters {
public:
    explicit FrameCounters(benchmark::State& state) : m_state(state), m_started(std::clock()) {}
    ~FrameCounters() {
        const double seconds = static_cast<double>(std::clock() - m_started) / CLOCKS_PER_SEC;
        m_state.counters["cpu_ms_per_frame"] =
            benchmark::Counter(seconds * 1000, benchmark::Counter::kAvgIterations);
        m_state.SetItemsProcessed(static_cast<std::int64_t>(m_state.iterations()) *
                                  m_state.range(0) * m_state.range(1));
    }
    FrameCounters(const FrameCounters&) = delete;
    FrameCounters& operator=(const FrameCounters&) = delete;

private:
    benchmark::State& m_state;
    std::clock_t m_started;
};

// ----- the framework ---------------------------------------------------------

std::shared_ptr<filters::PictureInput>
connectedTexture(const std::shared_ptr<filters::DissolveBlend>& blend) {
    auto texture = std::make_shared<filters::PictureInput>(paperTexture());
    filters::connect(texture, blend);
    return texture;
}

struct StillChain {
    std::shared_ptr<filters::PictureInput> input;
    std::shared_ptr<filters::PictureInput> texture;
    std::shared_ptr<filters::PictureOutput> output =
        std::make_shared<filters::PictureOutput>(false);
    graphics::ImagePtr last;

    explicit StillChain(const benchmark::State& state)
        : input(std::make_shared<filters::PictureInput>(
              syntheticPhoto(widthOf(state), heightOf(state)))) {
        output->setImageAvailableCallback(
            [this](const graphics::ImagePtr& image) { last = image; });
    }
    void run(benchmark::State& state) {
        // One frame first, as the peers prepare outside the loop: it stretches
        // the texture and takes the buffers a running chain then reuses.
        input->processImage();
        last = nullptr;
        const FrameCounters counters(state);
        for (auto _ : state) {
            // Dropping the last picture first, as a caller done with it would,
            // lets the output reuse its pixels.
            last = nullptr;
            input->processImage();
            benchmark::DoNotOptimize(last);
        }
    }
};

constexpr float sketchBlendMix = 0.3f;

void connectSketchBlend(StillChain& chain) {
    auto sketch = std::make_shared<filters::SketchFilter>();
    auto blend = std::make_shared<filters::DissolveBlend>();
    blend->setMix(sketchBlendMix);
    filters::connect(chain.input, sketch);
    filters::connect(sketch, blend);
    chain.texture = connectedTexture(blend);
    filters::connect(blend, chain.output);
    chain.texture->processImage();
}

void BM_Filters_SketchBlend(benchmark::State& state) {
    StillChain chain(state);
    connectSketchBlend(chain);
    chain.run(state);
}

// The engine's sketch + blend of the benchmark's photo, for the peers to be
// held to.
graphics::ImagePtr engineSketchBlend(const benchmark::State& state) {
    StillChain chain(state);
    connectSketchBlend(chain);
    chain.input->processImage();
    return chain.last;
}

void BM_Filters_ColourAdjustments(benchmark::State& state) {
    StillChain chain(state);
    auto brightness = std::make_shared<filters::BrightnessAdjustment>();
    brightness->setBrightness(0.05f);
    auto contrast = std::make_shared<filters::ContrastAdjustment>();
    contrast->setContrast(1.2f);
    auto saturation = std::make_shared<filters::SaturationAdjustment>();
    saturation->setSaturation(1.3f);
    filters::connect(chain.input, brightness);
    filters::connect(brightness, contrast);
    filters::connect(contrast, saturation);
    filters::connect(saturation, chain.output);
    chain.run(state);
}

void BM_Filters_ToonVignette(benchmark::State& state) {
    StillChain chain(state);
    auto toon = std::make_shared<filters::ToonFilter>();
    auto vignette = std::make_shared<filters::Vignette>();
    filters::connect(chain.input, toon);
    filters::connect(toon, vignette);
    filters::connect(vignette, chain.output);
    chain.run(state);
}

void BM_Filters_LiveHeavyChain(benchmark::State& state) {
    auto frame =
        std::make_shared<filters::PictureInput>(syntheticPhoto(widthOf(state), heightOf(state)));
    auto saturation = std::make_shared<filters::SaturationAdjustment>();
    saturation->setSaturation(1.2f);
    auto sketch = std::make_shared<filters::SketchFilter>();
    auto blend = std::make_shared<filters::DissolveBlend>();
    blend->setMix(0.3f);
    auto lookup = std::make_shared<filters::LookupFilter>();
    lookup->setLookupImage(std::make_shared<filters::PictureInput>(warmLookup()));
    lookup->lookupImage()->processImage();
    auto vignette = std::make_shared<filters::Vignette>();
    auto view = std::make_shared<filters::RenderView>();
    filters::connect(frame, saturation);
    filters::connect(saturation, sketch);
    filters::connect(sketch, blend);
    auto texture = connectedTexture(blend);
    filters::connect(blend, lookup);
    filters::connect(lookup, vignette);
    filters::connect(vignette, view);
    texture->processImage();
    frame->processImage();
    const FrameCounters counters(state);
    for (auto _ : state) {
        frame->processImage();
        benchmark::DoNotOptimize(view->frameCount());
    }
}

// The lookup alone, the heaviest per-pixel stage of the live chain.
void BM_Filters_Lookup_1280x720(benchmark::State& state) {
    auto frame = std::make_shared<filters::PictureInput>(syntheticPhoto(1280, 720));
    auto lookup = std::make_shared<filters::LookupFilter>();
    lookup->setLookupImage(std::make_shared<filters::PictureInput>(warmLookup()));
    lookup->lookupImage()->processImage();
    auto view = std::make_shared<filters::RenderView>();
    filters::connect(frame, lookup);
    filters::connect(lookup, view);
    for (auto _ : state) {
        frame->processImage();
        benchmark::DoNotOptimize(view->frameCount());
    }
}

// The photo copied into a picture of its size in row bands on the engine's pool.
void BM_MemoryCopy(benchmark::State& state) {
    const auto photo = syntheticPhoto(widthOf(state), heightOf(state));
    const auto& source = *photo->bitmap();
    auto copy = graphics::Bitmap::make(source.width(), source.height());
    const auto rowBytes = static_cast<std::size_t>(source.width()) * 4;
    const FrameCounters counters(state);
    for (auto _ : state) {
        dispatch::parallelForRows(source.height(), 8, [&](int first, int end) {
            for (int y = first; y < end; ++y)
                std::memcpy(copy->row(y), source.row(y), rowBytes);
        });
        benchmark::DoNotOptimize(copy->row(0));
    }
}

// The photo and a second picture of its size read together and their bytes'
// exclusive or written to a third, in row bands on the engine's pool: the
// traffic of sketch + blend (two pictures read, one written) with no work on
// it, the floor for that chain as BM_MemoryCopy is for a chain that reads one.
void BM_MemoryTwoIntoOne(benchmark::State& state) {
    const auto photo = syntheticPhoto(widthOf(state), heightOf(state));
    const auto texture = syntheticPhoto(widthOf(state), heightOf(state));
    const auto& first = *photo->bitmap();
    const auto& second = *texture->bitmap();
    auto out = graphics::Bitmap::make(first.width(), first.height());
    const auto rowBytes = static_cast<std::size_t>(first.width()) * 4;
    const FrameCounters counters(state);
    for (auto _ : state) {
        dispatch::parallelForRows(first.height(), 8, [&](int firstRow, int endRow) {
            // A local count: the bytes written might otherwise alias the
            // captured one, which then keeps the loop from being vectorised.
            const std::size_t count = rowBytes;
            for (int y = firstRow; y < endRow; ++y) {
                const std::uint8_t* __restrict a = first.row(y);
                const std::uint8_t* __restrict b = second.row(y);
                std::uint8_t* __restrict c = out->row(y);
                for (std::size_t i = 0; i < count; ++i)
                    c[i] = a[i] ^ b[i];
            }
        });
        benchmark::DoNotOptimize(out->row(0));
    }
}

// ----- the same maths as OpenCV calls -------------------------------------------

// Luminance as a float plane (0...1), from BGRA. The bytes become floats
// first: cv::transform keeps its input's depth, and on bytes would round
// luminance to 0 or 1.
cv::Mat luminance(const cv::Mat& bgra) {
    static const cv::Matx14f weights(0.0721f / 255, 0.7154f / 255, 0.2125f / 255, 0);
    cv::Mat colour, lum;
    bgra.convertTo(colour, CV_32F);
    cv::transform(colour, lum, weights);
    return lum;
}

// Sobel magnitude of a luminance plane (colours 0...1).
cv::Mat sobelMagnitude(const cv::Mat& lum) {
    cv::Mat dx, dy, magnitude;
    cv::Sobel(lum, dx, CV_32F, 1, 0, 3, 1, 0, cv::BORDER_REPLICATE);
    cv::Sobel(lum, dy, CV_32F, 0, 1, 3, 1, 0, cv::BORDER_REPLICATE);
    cv::magnitude(dx, dy, magnitude);
    return magnitude;
}

// 1 − Sobel magnitude · strength as opaque grey BGRA.
cv::Mat openCvSketch(const cv::Mat& bgra, float strength) {
    cv::Mat grey, out;
    sobelMagnitude(luminance(bgra)).convertTo(grey, CV_8U, -255.0 * strength, 255.0);
    cv::cvtColor(grey, out, cv::COLOR_GRAY2BGRA);
    return out;
}

cv::Mat stretchedTo(const cv::Mat& picture, cv::Size size) {
    cv::Mat out;
    cv::resize(picture, out, size, 0, 0, cv::INTER_LINEAR);
    return out;
}

// Runs body(firstRow, endRow) over row bands spread over OpenCV's threads.
template <typename Body> void inBands(int rows, const Body& body) {
    const int bands = std::clamp(rows / 16, 1, cv::getNumThreads() * 4);
    cv::parallel_for_(cv::Range(0, bands), [&](const cv::Range& range) {
        for (int band = range.start; band < range.end; ++band)
            body(rows * band / bands, rows * (band + 1) / bands);
    });
}

// A band of rows [first, end) with the one row of neighbours above and below
// that a 3x3 operation needs: the rows to read and where the band starts in them.
struct Slab {
    cv::Range rows;
    int bandOffset;
};

Slab slabAround(int first, int end, int height) {
    const int top = std::max(0, first - 1);
    return {cv::Range(top, std::min(height, end + 1)), first - top};
}

// The sketch of rows [first, end) of `bgra`, identical to those rows of
// openCvSketch(bgra): Sobel replicates only at the picture's own edges.
cv::Mat openCvSketchRows(const cv::Mat& bgra, int first, int end, float strength) {
    const Slab slab = slabAround(first, end, bgra.rows);
    const cv::Mat sketch = openCvSketch(bgra.rowRange(slab.rows), strength);
    return sketch.rowRange(slab.bandOffset, slab.bandOffset + end - first);
}

struct OpenCvPhoto {
    graphics::ImagePtr photo;
    cv::Mat source;
    explicit OpenCvPhoto(const benchmark::State& state)
        : photo(syntheticPhoto(widthOf(state), heightOf(state))), source(asMat(*photo)) {}
};

void BM_OpenCVPlain_SketchBlend(benchmark::State& state) {
    const OpenCvPhoto photo(state);
    const cv::Mat texture = stretchedTo(asMat(*paperTexture()), photo.source.size());
    cv::Mat blended;
    {
        const FrameCounters counters(state);
        for (auto _ : state) {
            cv::addWeighted(openCvSketch(photo.source, 1), 0.7, texture, 0.3, 0, blended);
            benchmark::DoNotOptimize(blended.data);
        }
    }
    recordDifference(state, blended, *engineSketchBlend(state));
}

void BM_OpenCVBanded_SketchBlend(benchmark::State& state) {
    const OpenCvPhoto photo(state);
    const cv::Mat texture = stretchedTo(asMat(*paperTexture()), photo.source.size());
    cv::Mat blended(photo.source.size(), CV_8UC4);
    {
        const FrameCounters counters(state);
        for (auto _ : state) {
            inBands(photo.source.rows, [&](int first, int end) {
                cv::Mat out = blended.rowRange(first, end);
                cv::addWeighted(openCvSketchRows(photo.source, first, end, 1), 0.7,
                                texture.rowRange(first, end), 0.3, 0, out);
            });
            benchmark::DoNotOptimize(blended.data);
        }
    }
    recordDifference(state, blended, *engineSketchBlend(state));
}

// ----- the fused peer: the engine's maths, one pass per row ----------------------
//
// Each band keeps the luminance of three rows in turn (the row being made and
// its neighbours, in floats with one replicated pixel at each end) and makes
// each output row in one loop: Sobel magnitude, 255 − magnitude rounded to a
// grey byte, then every byte mixed with the texture's as a + (b − a)·mix,
// rounded. The loops are compiled for the baseline, AVX2 and AVX-512 and the
// loader picks one; the benchmark is built without contraction, so every
// variant rounds alike.

#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && !defined(__SANITIZE_THREAD__)
#define PEER_ROW_LOOP __attribute__((target_clones("default", "arch=x86-64-v3", "arch=x86-64-v4")))
#else
#define PEER_ROW_LOOP
#endif

// Luminance (0...255) of a row of opaque BGRA, padded by one replicated pixel.
PEER_ROW_LOOP void peerLuminanceRow(const std::uint8_t* __restrict bgra, int width,
                                    float* __restrict padded) {
    float* __restrict out = padded + 1;
    for (int x = 0; x < width; ++x) {
        std::uint32_t pixel;
        std::memcpy(&pixel, bgra + 4 * x, 4);
        out[x] = 0.2125f * static_cast<float>((pixel >> 16) & 0xff) +
                 0.7154f * static_cast<float>((pixel >> 8) & 0xff) +
                 0.0721f * static_cast<float>(pixel & 0xff);
    }
    padded[0] = out[0];
    out[width] = out[width - 1];
}

std::uint8_t roundedByte(float value) {
    value = value > 0.0f ? value : 0.0f;
    value = value < 255.0f ? value : 255.0f;
    return static_cast<std::uint8_t>(static_cast<int>(value + 0.5f));
}

// One output row from three padded luminance rows and the texture's row.
PEER_ROW_LOOP void peerSketchBlendRow(const float* __restrict up, const float* __restrict middle,
                                      const float* __restrict down,
                                      const std::uint8_t* __restrict texture, float mix,
                                      std::uint8_t* __restrict out, int width) {
    for (int x = 0; x < width; ++x) {
        const float horizontal =
            (up[x + 2] + 2.0f * middle[x + 2] + down[x + 2]) - (up[x] + 2.0f * middle[x] + down[x]);
        const float vertical =
            (down[x] + 2.0f * down[x + 1] + down[x + 2]) - (up[x] + 2.0f * up[x + 1] + up[x + 2]);
        const float grey =
            roundedByte(255.0f - std::sqrt(horizontal * horizontal + vertical * vertical));
        for (int c = 0; c < 3; ++c) {
            const float b = texture[4 * x + c];
            out[4 * x + c] = roundedByte(grey + (b - grey) * mix);
        }
        const float alpha = texture[4 * x + 3];
        out[4 * x + 3] = roundedByte(255.0f + (alpha - 255.0f) * mix);
    }
}

// The texture stretched bilinearly as the engine does it: pixel centres at the
// same normalised coordinates, edges clamped, rows then columns in floats.
cv::Mat peerStretched(const cv::Mat& picture, cv::Size size) {
    auto taps = [](int from, int to) {
        std::vector<std::pair<int, float>> out(static_cast<std::size_t>(to));
        const double ratio = static_cast<double>(from) / to;
        for (int i = 0; i < to; ++i) {
            const double position = std::clamp((i + 0.5) * ratio - 0.5, 0.0, from - 1.0);
            const int first = static_cast<int>(position);
            out[static_cast<std::size_t>(i)] = {first, static_cast<float>(position - first)};
        }
        return out;
    };
    const auto columns = taps(picture.cols, size.width);
    const auto rows = taps(picture.rows, size.height);
    cv::Mat out(size, CV_8UC4);
    cv::parallel_for_(cv::Range(0, size.height), [&](const cv::Range& range) {
        for (int y = range.start; y < range.end; ++y) {
            const auto [top, down] = rows[static_cast<std::size_t>(y)];
            const std::uint8_t* upper = picture.ptr(top);
            const std::uint8_t* lower = picture.ptr(std::min(top + 1, picture.rows - 1));
            std::uint8_t* row = out.ptr(y);
            for (int x = 0; x < size.width; ++x) {
                const auto [left, across] = columns[static_cast<std::size_t>(x)];
                const int right = std::min(left + 1, picture.cols - 1);
                for (int c = 0; c < 4; ++c) {
                    const float a =
                        upper[4 * left + c] + (upper[4 * right + c] - upper[4 * left + c]) * across;
                    const float b =
                        lower[4 * left + c] + (lower[4 * right + c] - lower[4 * left + c]) * across;
                    row[4 * x + c] = static_cast<std::uint8_t>(a + (b - a) * down + 0.5f);
                }
            }
        }
    });
    return out;
}

void peerSketchBlendBand(const cv::Mat& photo, const cv::Mat& texture, float mix, cv::Mat& out,
                         int first, int end) {
    const int width = photo.cols;
    const std::size_t padded = static_cast<std::size_t>(width) + 2;
    thread_local std::vector<float> storage;
    storage.resize(padded * 3);
    auto rowOf = [&](int y) {
        return storage.data() + padded * static_cast<std::size_t>((y + 3) % 3);
    };
    auto load = [&](int y) {
        peerLuminanceRow(photo.ptr(std::clamp(y, 0, photo.rows - 1)), width, rowOf(y));
    };
    load(first - 1);
    load(first);
    for (int y = first; y < end; ++y) {
        load(y + 1);
        peerSketchBlendRow(rowOf(y - 1), rowOf(y), rowOf(y + 1), texture.ptr(y), mix, out.ptr(y),
                           width);
    }
}

void BM_OpenCVFused_SketchBlend(benchmark::State& state) {
    const OpenCvPhoto photo(state);
    const cv::Mat texture = peerStretched(asMat(*paperTexture()), photo.source.size());
    cv::Mat blended(photo.source.size(), CV_8UC4);
    {
        const FrameCounters counters(state);
        for (auto _ : state) {
            inBands(photo.source.rows, [&](int first, int end) {
                peerSketchBlendBand(photo.source, texture, sketchBlendMix, blended, first, end);
            });
            benchmark::DoNotOptimize(blended.data);
        }
    }
    recordDifference(state, blended, *engineSketchBlend(state));
}

// Brightness, contrast and saturation as the chain above sets them.
struct OpenCvColourAdjustments {
    cv::Matx44f saturation = cv::Matx44f::zeros();
    cv::Scalar brightness{0.05 * 255, 0.05 * 255, 0.05 * 255, 0};
    double contrast = 1.2;

    OpenCvColourAdjustments() {
        const float s = 1.3f;
        const float w[3] = {0.0721f, 0.7154f, 0.2125f}; // B, G, R
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                saturation(row, column) = (1 - s) * w[column] + (row == column ? s : 0);
        saturation(3, 3) = 1;
    }
    void apply(const cv::Mat& source, cv::Mat& out) const {
        cv::Mat brighter, contrasted;
        cv::add(source, brightness, brighter);
        brighter.convertTo(contrasted, -1, contrast, 127.5 * (1 - contrast));
        cv::transform(contrasted, out, saturation);
    }
};

void BM_OpenCVPlain_ColourAdjustments(benchmark::State& state) {
    const OpenCvPhoto photo(state);
    const OpenCvColourAdjustments adjustments;
    cv::Mat out;
    const FrameCounters counters(state);
    for (auto _ : state) {
        adjustments.apply(photo.source, out);
        benchmark::DoNotOptimize(out.data);
    }
}

void BM_OpenCVBanded_ColourAdjustments(benchmark::State& state) {
    const OpenCvPhoto photo(state);
    const OpenCvColourAdjustments adjustments;
    cv::Mat out(photo.source.size(), CV_8UC4);
    const FrameCounters counters(state);
    for (auto _ : state) {
        inBands(photo.source.rows, [&](int first, int end) {
            cv::Mat rows = out.rowRange(first, end);
            adjustments.apply(photo.source.rowRange(first, end), rows);
        });
        benchmark::DoNotOptimize(out.data);
    }
}

// The default vignette's per-pixel weights (start 0.3, end 0.75): how much of the
// picture it keeps and how much of its colour it lays over it.
std::pair<cv::Mat, cv::Mat> vignetteWeights(cv::Size size) {
    cv::Mat keep(size, CV_32F), amount(size, CV_32F);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            const double d =
                std::hypot((x + 0.5) / size.width - 0.5, (y + 0.5) / size.height - 0.5);
            const double t = std::clamp((d - 0.3) / 0.45, 0.0, 1.0);
            amount.at<float>(y, x) = static_cast<float>(t * t * (3 - 2 * t));
            keep.at<float>(y, x) = 1 - amount.at<float>(y, x);
        }
    return {keep, amount};
}

// The default vignette towards black, prepared for one picture size.
struct OpenCvVignette {
    cv::Mat keep, amount, black;
    explicit OpenCvVignette(cv::Size size) : black(size, CV_8UC4, cv::Scalar(0, 0, 0, 255)) {
        std::tie(keep, amount) = vignetteWeights(size);
    }
    void apply(const cv::Mat& picture, cv::Range rows, cv::Mat& out) const {
        cv::blendLinear(picture, black.rowRange(rows), keep.rowRange(rows), amount.rowRange(rows),
                        out);
    }
};

// Toon (threshold 0.2, 10 levels) of rows [first, end) of `source`.
struct OpenCvToon {
    cv::Mat posteriseTable = cv::Mat(1, 256, CV_8U);
    OpenCvToon() {
        const int q = 10;
        for (int i = 0; i < 256; ++i)
            posteriseTable.at<std::uint8_t>(i) = static_cast<std::uint8_t>(
                std::floor(std::floor(i / 255.0 * q + 0.5) / q * 255 + 0.5));
    }
    cv::Mat apply(const cv::Mat& source, int first, int end) const {
        const Slab slab = slabAround(first, end, source.rows);
        const cv::Mat magnitude = sobelMagnitude(luminance(source.rowRange(slab.rows)));
        cv::Mat edges, posterised;
        cv::compare(magnitude.rowRange(slab.bandOffset, slab.bandOffset + end - first), 0.2, edges,
                    cv::CMP_GE);
        cv::LUT(source.rowRange(first, end), posteriseTable, posterised);
        posterised.setTo(cv::Scalar(0, 0, 0, 255), edges);
        return posterised;
    }
};

void BM_OpenCVPlain_ToonVignette(benchmark::State& state) {
    const OpenCvPhoto photo(state);
    const OpenCvToon toon;
    const OpenCvVignette vignette(photo.source.size());
    const cv::Range all(0, photo.source.rows);
    cv::Mat out;
    const FrameCounters counters(state);
    for (auto _ : state) {
        vignette.apply(toon.apply(photo.source, 0, photo.source.rows), all, out);
        benchmark::DoNotOptimize(out.data);
    }
}

void BM_OpenCVBanded_ToonVignette(benchmark::State& state) {
    const OpenCvPhoto photo(state);
    const OpenCvToon toon;
    const OpenCvVignette vignette(photo.source.size());
    cv::Mat out(photo.source.size(), CV_8UC4);
    const FrameCounters counters(state);
    for (auto _ : state) {
        inBands(photo.source.rows, [&](int first, int end) {
            cv::Mat rows = out.rowRange(first, end);
            vignette.apply(toon.apply(photo.source, first, end), cv::Range(first, end), rows);
        });
        benchmark::DoNotOptimize(out.data);
    }
}

// The lookup as OpenCV calls: tile coordinates from per-channel tables, two
// bilinear remaps of the table, mixed by the blue fraction.
struct OpenCvLookup {
    cv::Mat table;
    cv::Mat lowX, highX, lowY, highY, fraction, redOffset, greenOffset;

    explicit OpenCvLookup(const cv::Mat& lookupTable) : table(lookupTable) {
        lowX.create(1, 256, CV_32F);
        highX.create(1, 256, CV_32F);
        lowY.create(1, 256, CV_32F);
        highY.create(1, 256, CV_32F);
        fraction.create(1, 256, CV_32F);
        redOffset.create(1, 256, CV_32F);
        greenOffset.create(1, 256, CV_32F);
        for (int i = 0; i < 256; ++i) {
            const float n = i / 255.0f * 63;
            const float low = std::floor(n), high = std::ceil(n);
            lowX.at<float>(i) = (low - std::floor(low / 8) * 8) * 64;
            lowY.at<float>(i) = std::floor(low / 8) * 64;
            highX.at<float>(i) = (high - std::floor(high / 8) * 8) * 64;
            highY.at<float>(i) = std::floor(high / 8) * 64;
            fraction.at<float>(i) = n - low;
            redOffset.at<float>(i) = i / 255.0f * 63;
            greenOffset.at<float>(i) = i / 255.0f * 63;
        }
    }

    void apply(const cv::Mat& bgra, cv::Mat& out) const {
        cv::Mat channels[4];
        cv::split(bgra, channels);
        cv::Mat bx0, by0, bx1, by1, rx, gy, frac;
        cv::LUT(channels[0], lowX, bx0);
        cv::LUT(channels[0], lowY, by0);
        cv::LUT(channels[0], highX, bx1);
        cv::LUT(channels[0], highY, by1);
        cv::LUT(channels[0], fraction, frac);
        cv::LUT(channels[2], redOffset, rx);
        cv::LUT(channels[1], greenOffset, gy);
        cv::Mat low, high;
        cv::remap(table, low, bx0 + rx, by0 + gy, cv::INTER_LINEAR, cv::BORDER_REPLICATE);
        cv::remap(table, high, bx1 + rx, by1 + gy, cv::INTER_LINEAR, cv::BORDER_REPLICATE);
        cv::Mat keep = 1 - frac;
        cv::blendLinear(low, high, keep, frac, out);
    }
};

// Saturation 1.2 → sketch → dissolve with the texture at 0.3 → lookup →
// vignette, on rows [first, end).
struct OpenCvLiveChain {
    cv::Mat texture;
    graphics::ImagePtr lookupPicture = warmLookup();
    OpenCvLookup lookup{asMat(*lookupPicture)};
    OpenCvVignette vignette;
    cv::Matx44f saturation = cv::Matx44f::zeros();

    explicit OpenCvLiveChain(cv::Size size)
        : texture(stretchedTo(asMat(*paperTexture()), size)), vignette(size) {
        const float s = 1.2f;
        const float w[3] = {0.0721f, 0.7154f, 0.2125f};
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                saturation(row, column) = (1 - s) * w[column] + (row == column ? s : 0);
        saturation(3, 3) = 1;
    }
    void apply(const cv::Mat& source, int first, int end, cv::Mat& out) const {
        const Slab slab = slabAround(first, end, source.rows);
        cv::Mat saturated, blended, looked;
        cv::transform(source.rowRange(slab.rows), saturated, saturation);
        const cv::Mat sketch = openCvSketch(saturated, 1);
        cv::addWeighted(sketch.rowRange(slab.bandOffset, slab.bandOffset + end - first), 0.7,
                        texture.rowRange(first, end), 0.3, 0, blended);
        lookup.apply(blended, looked);
        vignette.apply(looked, cv::Range(first, end), out);
    }
};

void BM_OpenCVPlain_LiveHeavyChain(benchmark::State& state) {
    const OpenCvPhoto photo(state);
    const OpenCvLiveChain chain(photo.source.size());
    cv::Mat out;
    const FrameCounters counters(state);
    for (auto _ : state) {
        chain.apply(photo.source, 0, photo.source.rows, out);
        benchmark::DoNotOptimize(out.data);
    }
}

void BM_OpenCVBanded_LiveHeavyChain(benchmark::State& state) {
    const OpenCvPhoto photo(state);
    const OpenCvLiveChain chain(photo.source.size());
    cv::Mat out(photo.source.size(), CV_8UC4);
    const FrameCounters counters(state);
    for (auto _ : state) {
        inBands(photo.source.rows, [&](int first, int end) {
            cv::Mat rows = out.rowRange(first, end);
            chain.apply(photo.source, first, end, rows);
        });
        benchmark::DoNotOptimize(out.data);
    }
}

// ----- saving the result ---------------------------------------------------------

// A 12-megapixel result written as PNG, as a capture (fast) and as a picture
// that is kept (balanced); both compress in bands on every core.
void BM_Png_Encode_4000x3000(benchmark::State& state) {
    const auto photo = syntheticPhoto(4000, 3000);
    const auto compression = static_cast<graphics::PngCompression>(state.range(0));
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto encoded = graphics::encodePng(*photo, compression);
        bytes = encoded ? encoded.value().size() : 0;
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
    state.SetLabel(compression == graphics::PngCompression::fast ? "fast" : "balanced");
}

} // namespace

#define VELMORA_CHAIN_BENCHMARKS(name, sizeList)                                                   \
    BENCHMARK(BM_Filters_##name)->Apply(sizeList)->Unit(benchmark::kMillisecond)->UseRealTime();   \
    BENCHMARK(BM_OpenCVBanded_##name)                                                              \
        ->Apply(sizeList)                                                                          \
        ->Unit(benchmark::kMillisecond)                                                            \
        ->UseRealTime();                                                                           \
    BENCHMARK(BM_OpenCVPlain_##name)->Apply(sizeList)->Unit(benchmark::kMillisecond)->UseRealTime()

VELMORA_CHAIN_BENCHMARKS(SketchBlend, workingCopySizes);
BENCHMARK(BM_OpenCVFused_SketchBlend)
    ->Apply(workingCopySizes)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
VELMORA_CHAIN_BENCHMARKS(ColourAdjustments, workingCopySizes);
VELMORA_CHAIN_BENCHMARKS(ToonVignette, workingCopySizes);
VELMORA_CHAIN_BENCHMARKS(LiveHeavyChain, cameraSizes);
BENCHMARK(BM_MemoryCopy)->Apply(workingCopySizes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MemoryTwoIntoOne)
    ->Apply(workingCopySizes)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Filters_Lookup_1280x720)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Png_Encode_4000x3000)
    ->Arg(static_cast<int>(graphics::PngCompression::balanced))
    ->Arg(static_cast<int>(graphics::PngCompression::fast))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
