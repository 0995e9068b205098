//===- platform/filters/EdgeKernels.cpp - Operations over 3x3 neighbourhoods ===//

#include "platform/filters/EdgeKernels.h"

#include "platform/filters/GradientMagnitude.h"
#include "platform/filters/PointKernels.h"
#include "platform/filters/RowLoops.h"
#include "platform/filters/RowWarming.h"
#include "platform/filters/StoredPrecision.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace filters::kernels {

namespace {

// Each band recomputes two rows of luminance beside its own; bands of at least
// this many rows keep that overhead small.
constexpr int edgeBandRows = 12;
// Scratch for the input's rows with their pending stages applied.
constexpr int inputRowSlot = 5;

// Luminance of a row with one clamped pixel of padding at each end, and its
// alpha padded the same way. Translucent rows give the luminance of their
// straight colour.
VELMORA_ROW_LOOP void luminanceRow(const PixelRow& row, float* padded, float* paddedAlpha) {
    float* __restrict out = padded + 1;
    const float* __restrict red = row.red;
    const float* __restrict green = row.green;
    const float* __restrict blue = row.blue;
    const int width = row.width;
    for (int x = 0; x < width; ++x)
        out[x] = redLuminance * red[x] + greenLuminance * green[x] + blueLuminance * blue[x];
    float* __restrict alphaOut = paddedAlpha + 1;
    const float* __restrict alpha = row.alpha;
    if (!row.opaque) {
        for (int x = 0; x < width; ++x)
            out[x] *= alpha[x] > 0.0f ? fullScale / alpha[x] : 0.0f;
    }
    std::copy(alpha, alpha + width, alphaOut);
    padded[0] = out[0];
    out[width] = out[width - 1];
    paddedAlpha[0] = alphaOut[0];
    alphaOut[width] = alphaOut[width - 1];
}

// As luminanceRow, straight from stored pixels when no stage is pending: the
// same values without unpacking four channels to floats first, warming
// `warming` as it goes. Alpha is written only for rows that are not opaque (an
// opaque row's alpha is all 255, filled in by the caller when a neighbour
// needs it). Answers whether the row is opaque.
VELMORA_ROW_LOOP bool storedLuminanceRow(const std::uint8_t* __restrict bgra, int width,
                                         float* __restrict padded, float* __restrict paddedAlpha,
                                         const RowsToWarm warming) {
    float* __restrict out = padded + 1;
    std::uint32_t lowestAlpha = 255;
    // In steps, each a loop of its own: a warming inside the per-pixel loop
    // would keep it from being vectorised.
    for (int first = 0; first < width; first += warmingStepPixels) {
        const int count = std::min(warmingStepPixels, width - first);
        warming.warm(first, count);
        const std::uint8_t* __restrict step = bgra + 4 * static_cast<std::ptrdiff_t>(first);
        float* __restrict stepOut = out + first;
        for (int x = 0; x < count; ++x) {
            const std::uint32_t pixel = storedPixel(step, x);
            stepOut[x] = redLuminance * storedChannel(pixel, 16) +
                         greenLuminance * storedChannel(pixel, 8) +
                         blueLuminance * storedChannel(pixel, 0);
            lowestAlpha = std::min(lowestAlpha, pixel >> 24);
        }
    }
    padded[0] = out[0];
    out[width] = out[width - 1];
    if (lowestAlpha == 255)
        return true;
    float* __restrict alphaOut = paddedAlpha + 1;
    for (int x = 0; x < width; ++x) {
        alphaOut[x] = static_cast<float>(bgra[4 * x + 3]);
        out[x] *= alphaOut[x] > 0.0f ? fullScale / alphaOut[x] : 0.0f;
    }
    padded[0] = out[0];
    out[width] = out[width - 1];
    paddedAlpha[0] = alphaOut[0];
    alphaOut[width] = alphaOut[width - 1];
    return false;
}

// Three padded rows of luminance and their alpha.
struct Neighbourhood {
    const float* up;
    const float* middle;
    const float* down;
    const float* upAlpha;
    const float* middleAlpha;
    const float* downAlpha;
};

// As magnitudeRow, where some pixels are translucent. A neighbour counts by
// its coverage relative to the centre's, min(1, a_n / a_c): one less covered
// is drawn towards the centre's luminance, a transparent one is taken as the
// centre itself. So the border of a picture's coverage, soft or hard, draws no
// line; only what the picture shows does. Where every weight is 1 this is
// exactly the plain gradient.
VELMORA_ROW_LOOP void coverageWeightedMagnitudeRow(const Neighbourhood& n, float centreWeight,
                                                   float* magnitude, int width) {
    for (int x = 0; x < width; ++x) {
        const float centre = n.middle[x + 1];
        const float centreAlpha = n.middleAlpha[x + 1];
        auto seen = [&](const float* lum, const float* alpha, int i) {
            const float weight = centreAlpha > 0.0f ? std::min(1.0f, alpha[i] / centreAlpha) : 0.0f;
            return weight == 1.0f ? lum[i] : centre + (lum[i] - centre) * weight;
        };
        magnitude[x] =
            gradientMagnitude({seen(n.up, n.upAlpha, x), seen(n.up, n.upAlpha, x + 1),
                               seen(n.up, n.upAlpha, x + 2), seen(n.middle, n.middleAlpha, x),
                               seen(n.middle, n.middleAlpha, x + 2), seen(n.down, n.downAlpha, x),
                               seen(n.down, n.downAlpha, x + 1), seen(n.down, n.downAlpha, x + 2)},
                              centreWeight);
    }
}

// What each grey edge kind makes of a gradient magnitude (255 times the
// normalised one): one expression for opaque rows, made straight into pixels,
// and for translucent ones.
struct SketchGrey {
    float edgeStrength;
    float operator()(float magnitude) const { return fullScale - magnitude * edgeStrength; }
};

struct ThresholdGrey {
    float edgeStrength;
    float limit; // threshold · 255
    float operator()(float magnitude) const {
        return magnitude * edgeStrength >= limit ? 0.0f : fullScale;
    }
};

struct PrewittGrey {
    float edgeStrength;
    float operator()(float magnitude) const { return magnitude * edgeStrength; }
};

// How an opaque grey row is written: as stored pixels, or as grey levels
// alone, one byte a pixel.
struct GreyPixels {
    static void store(std::uint8_t* out, int x, std::uint8_t level) {
        storePixel(out, x, level * 0x010101u | 0xff000000u);
    }
};

struct GreyLevels {
    static void store(std::uint8_t* out, int x, std::uint8_t level) { out[x] = level; }
};

// An opaque row of grey edge pixels from three opaque rows of padded
// luminance, in one loop: the gradient, the grey and the stored value; it
// warms `warming` as it goes.
template <typename Grey, typename Form>
VELMORA_ROW_LOOP void opaqueGreyRow(const float* __restrict up, const float* __restrict middle,
                                    const float* __restrict down, float centreWeight,
                                    const Grey grey, std::uint8_t* __restrict out, int width,
                                    const RowsToWarm warming) {
    for (int first = 0; first < width; first += warmingStepPixels) {
        const int end = std::min(first + warmingStepPixels, width);
        warming.warm(first, end - first);
        for (int x = first; x < end; ++x)
            Form::store(out, x,
                        storedByte(grey(gradientMagnitude(up, middle, down, centreWeight, x))));
    }
}

// Per-thread room for one row of grey levels.
std::uint8_t* greyLevelScratch(int width) {
    thread_local std::vector<std::uint8_t> storage;
    if (storage.size() < static_cast<std::size_t>(width))
        storage.resize(static_cast<std::size_t>(width));
    return storage.data();
}

// Grey with the given alpha, premultiplied; alpha / 255 is exactly 1 for an
// opaque pixel, so it keeps its grey.
template <typename Grey>
VELMORA_ROW_LOOP void translucentGreyRow(const float* __restrict magnitude,
                                         const float* __restrict alpha, const Grey grey,
                                         std::uint8_t* __restrict out, int width) {
    for (int x = 0; x < width; ++x) {
        const float a = alpha[x];
        const std::uint8_t value =
            storedByte(clampToByteRange(grey(magnitude[x])) * (a / fullScale));
        out[4 * x] = value;
        out[4 * x + 1] = value;
        out[4 * x + 2] = value;
        out[4 * x + 3] = static_cast<std::uint8_t>(static_cast<int>(a));
    }
}

VELMORA_ROW_LOOP void posterise(float* __restrict channel, const float* __restrict magnitude,
                                float levels, float limit, int width) {
    for (int x = 0; x < width; ++x) {
        // Values are non-negative here, so truncation is floor.
        const float stepped =
            static_cast<float>(static_cast<int>(channel[x] / fullScale * levels + 0.5f)) / levels;
        channel[x] = magnitude[x] >= limit ? 0.0f : stepped * fullScale;
    }
}

// Fewer than one level means nothing; NaN fails the test and becomes one.
float posteriseLevels(const EdgeParameters& parameters) {
    const float requested = parameters.quantizationLevels;
    return requested >= 1.0f ? std::min(requested, 1.0e6f) : 1.0f;
}

// What posterise and storing make of each 8-bit value of an opaque pixel: the
// same float expressions, worked out once per pass instead of twice per
// channel per pixel.
using PosteriseTable = std::array<std::uint8_t, 256>;

PosteriseTable posteriseTable(float levels) {
    PosteriseTable table;
    for (int value = 0; value < 256; ++value) {
        const float stepped = static_cast<float>(static_cast<int>(
                                  static_cast<float>(value) / fullScale * levels + 0.5f)) /
                              levels;
        table[static_cast<std::size_t>(value)] = storedByte(stepped * fullScale);
    }
    return table;
}

// The toon of an opaque stored row with no stage pending, through the table.
VELMORA_ROW_LOOP void toonStoredRow(const std::uint8_t* __restrict in,
                                    const float* __restrict magnitude, float limit,
                                    const PosteriseTable& table, std::uint8_t* __restrict out,
                                    int width) {
    for (int x = 0; x < width; ++x) {
        const bool edge = magnitude[x] >= limit;
        for (int channel = 0; channel < 3; ++channel)
            out[4 * x + channel] = edge ? 0 : table[in[4 * x + channel]];
        out[4 * x + 3] = 255;
    }
}

// The toon of row y, whose stored pixels are all opaque when `storedOpaque`
// (and no stage is pending).
void toonRow(const Frame& input, int y, bool storedOpaque, const float* magnitude,
             const EdgeParameters& parameters, const PosteriseTable& table, std::uint8_t* out) {
    const float limit = parameters.threshold * fullScale;
    if (!input.hasPendingStages() && storedOpaque) {
        toonStoredRow(input.storedPixels()->row(y), magnitude, limit, table, out, input.width());
        return;
    }
    PixelRow row = scratchRow(inputRowSlot, input.width());
    input.loadRow(y, row);
    const bool straight = !row.opaque;
    if (straight)
        unpremultiply(row);
    const float levels = posteriseLevels(parameters);
    posterise(row.red, magnitude, levels, limit, row.width);
    posterise(row.green, magnitude, levels, limit, row.width);
    posterise(row.blue, magnitude, levels, limit, row.width);
    if (straight)
        premultiplyToStoredPrecision(row);
    else
        roundToStoredPrecision(row, false);
    packRow(row, out);
}

class EdgeRows final : public RowProducer {
public:
    EdgeRows(Frame input, EdgeKind kind, const EdgeParameters& parameters)
        : RowProducer(input.width(), input.height()), m_input(std::move(input)), m_kind(kind),
          m_parameters(parameters), m_posterised(posteriseTable(posteriseLevels(parameters))) {}

    int minimumBandRows() const override { return edgeBandRows; }

    void produceRows(int first, int end, dispatch::FunctionRef<std::uint8_t*(int)> place,
                     dispatch::FunctionRef<void(int)> done) const override {
        produce(first, end, place, done, nullptr, nullptr);
    }

    void
    produceRowsOrGreyLevels(int first, int end, dispatch::FunctionRef<std::uint8_t*(int)> place,
                            dispatch::FunctionRef<void(int)> done,
                            dispatch::FunctionRef<void(int, const std::uint8_t*)> grey,
                            dispatch::FunctionRef<RowsToWarm(int)> consumerRows) const override {
        if (m_kind == EdgeKind::toon)
            produce(first, end, place, done, nullptr, nullptr);
        else
            produce(first, end, place, done, &grey, &consumerRows);
    }

private:
    // Rows [first, end); opaque grey rows go to `grey` as levels when there is
    // one. Each row's luminance warms the rows the consumer of the row before
    // reads and writes, named by `consumerRows` when there is one, and each
    // opaque grey row warms the photo's row whose luminance comes next: so the
    // photo, the consumer's rows and the result stream together.
    void produce(int first, int end, dispatch::FunctionRef<std::uint8_t*(int)> place,
                 dispatch::FunctionRef<void(int)> done,
                 const dispatch::FunctionRef<void(int, const std::uint8_t*)>* grey,
                 const dispatch::FunctionRef<RowsToWarm(int)>* consumerRows) const {
        const int w = width();
        const std::size_t paddedWidth = static_cast<std::size_t>(w) + 2;
        // The luminance and alpha of three rows at a time, the one being
        // worked on and its neighbours, kept in turn: a band's working set
        // stays in the second-level cache however many rows it has.
        float* luminance = scratchFloats(2, paddedWidth * 3);
        float* alpha = scratchFloats(4, paddedWidth * 3);
        float* magnitude = scratchFloats(3, static_cast<std::size_t>(w));
        std::array<bool, 3> opaque{};
        // Whether a slot's alpha has been written: opaque rows leave it out
        // until a translucent neighbour needs it.
        std::array<bool, 3> alphaWritten{};
        auto slot = [first](int y) {
            return static_cast<std::size_t>((y - first + 1) % 3);
        };
        auto load = [&](int y) {
            const std::size_t k = slot(y);
            const RowsToWarm warming =
                consumerRows && y > first ? (*consumerRows)(y - 1) : RowsToWarm{};
            opaque[k] = loadLuminance(std::clamp(y, 0, height() - 1), luminance + paddedWidth * k,
                                      alpha + paddedWidth * k, warming);
            alphaWritten[k] = !opaque[k];
        };
        load(first - 1);
        load(first);
        for (int y = first; y < end; ++y) {
            load(y + 1);
            const std::size_t above = slot(y - 1), at = slot(y), below = slot(y + 1);
            const Neighbourhood n{luminance + paddedWidth * above, luminance + paddedWidth * at,
                                  luminance + paddedWidth * below, alpha + paddedWidth * above,
                                  alpha + paddedWidth * at,        alpha + paddedWidth * below};
            // Where all three rows are opaque every coverage weight is 1, and
            // the plain gradient gives the same values faster.
            const bool rowsOpaque = opaque[above] && opaque[at] && opaque[below];
            if (rowsOpaque && grey) {
                std::uint8_t* levels = greyLevelScratch(w);
                writeOpaqueGreyRow<GreyLevels>(n, levels, photoRowAfter(y + 1, end));
                (*grey)(y, levels);
                continue;
            }
            std::uint8_t* out = place(y);
            if (rowsOpaque && m_kind != EdgeKind::toon) {
                writeOpaqueGreyRow<GreyPixels>(n, out, photoRowAfter(y + 1, end));
            } else {
                if (rowsOpaque) {
                    gradientMagnitudeRow(n.up, n.middle, n.down, centreWeight(), magnitude, w);
                } else {
                    for (const std::size_t k : {above, at, below})
                        if (!alphaWritten[k]) {
                            std::fill_n(alpha + paddedWidth * k, paddedWidth, fullScale);
                            alphaWritten[k] = true;
                        }
                    coverageWeightedMagnitudeRow(n, centreWeight(), magnitude, w);
                }
                writeRow(y, opaque[at], magnitude, n.middleAlpha + 1, out);
            }
            done(y);
        }
    }

    float centreWeight() const {
        return m_kind == EdgeKind::prewitt ? prewittCentreWeight : sobelCentreWeight;
    }

    // Padded luminance and alpha of row y, warming `warming` when it reads
    // stored pixels; answers whether the row is opaque. The alpha of an opaque
    // row may be left unwritten.
    bool loadLuminance(int y, float* luminance, float* alpha, const RowsToWarm& warming) const {
        if (!m_input.hasPendingStages())
            return storedLuminanceRow(m_input.storedPixels()->row(y), width(), luminance, alpha,
                                      warming);
        PixelRow row = scratchRow(inputRowSlot, width());
        m_input.loadRow(y, row);
        luminanceRow(row, luminance, alpha);
        return row.opaque;
    }

    // The stored row of the photo whose luminance a band that has loaded row
    // `loaded` and ends before row `end` reads next, if it reads stored rows
    // and one is left to read.
    RowsToWarm photoRowAfter(int loaded, int end) const {
        const int next = loaded + 1;
        if (m_input.hasPendingStages() || next > end || next >= height())
            return {};
        return {{m_input.storedPixels()->row(next), nullptr}};
    }

    // The grey kinds' row where the row and its neighbours are opaque, warming
    // `warming` as it goes.
    template <typename Form>
    void writeOpaqueGreyRow(const Neighbourhood& n, std::uint8_t* out,
                            const RowsToWarm& warming) const {
        const int w = width();
        const float strength = m_parameters.edgeStrength;
        switch (m_kind) {
        case EdgeKind::sketch:
            opaqueGreyRow<SketchGrey, Form>(n.up, n.middle, n.down, centreWeight(),
                                            SketchGrey{strength}, out, w, warming);
            break;
        case EdgeKind::thresholdSketch:
            opaqueGreyRow<ThresholdGrey, Form>(
                n.up, n.middle, n.down, centreWeight(),
                ThresholdGrey{strength, m_parameters.threshold * fullScale}, out, w, warming);
            break;
        case EdgeKind::prewitt:
            opaqueGreyRow<PrewittGrey, Form>(n.up, n.middle, n.down, centreWeight(),
                                             PrewittGrey{strength}, out, w, warming);
            break;
        case EdgeKind::toon:
            break;
        }
    }

    // Row y from its gradient magnitudes, where it or a neighbour is
    // translucent (or the kind is the toon); `storedOpaque` tells whether row y
    // itself is opaque.
    void writeRow(int y, bool storedOpaque, const float* magnitude, const float* rowAlpha,
                  std::uint8_t* out) const {
        const int w = width();
        const float strength = m_parameters.edgeStrength;
        switch (m_kind) {
        case EdgeKind::sketch:
            translucentGreyRow(magnitude, rowAlpha, SketchGrey{strength}, out, w);
            break;
        case EdgeKind::thresholdSketch:
            translucentGreyRow(magnitude, rowAlpha,
                               ThresholdGrey{strength, m_parameters.threshold * fullScale}, out, w);
            break;
        case EdgeKind::prewitt:
            translucentGreyRow(magnitude, rowAlpha, PrewittGrey{strength}, out, w);
            break;
        case EdgeKind::toon:
            toonRow(m_input, y, storedOpaque, magnitude, m_parameters, m_posterised, out);
            break;
        }
    }

    const Frame m_input;
    const EdgeKind m_kind;
    const EdgeParameters m_parameters;
    const PosteriseTable m_posterised;
};

} // namespace

std::shared_ptr<const RowProducer> edgeRows(Frame input, EdgeKind kind,
                                            const EdgeParameters& parameters) {
    return std::make_shared<const EdgeRows>(std::move(input), kind, parameters);
}

} // namespace filters::kernels
