//===- platform/filters/KuwaharaRows.cpp - Paint smoothing, row by row -----===//
//
// The four quadrants around a pixel (x, y) are the (radius + 1)-square boxes
// whose top left corners are (x − radius, y − radius), (x, y − radius),
// (x − radius, y) and (x, y): all four are one box sum read at four places.
// Each band keeps, for every column, the sum of the radius + 1 rows starting at
// the row it is working out (adding the row that comes into the window and
// subtracting the one that leaves), turns those column sums into box sums along
// the row, and keeps the box sums of the last radius + 1 rows: a pixel's top
// quadrants read the oldest of them, its bottom quadrants the newest. Boxes
// reaching past the picture cover only its pixels, counted as such.
//
// Colour is summed as 8-bit straight values in 32-bit integers, exactly.
// Luminance and its square are summed in double precision, as the single
// precision values the operation has always computed: a quadrant's variance is
// the difference of two nearly equal means, and evenness is judged down to
// 10^-4, which single precision sums or a fixed-point luminance would blur.
// The weights and the weighted mean are worked out in single precision.
//
//===----------------------------------------------------------------------===//

#include "platform/filters/PaintingKernels.h"
#include "platform/filters/PaintingRows.h"
#include "platform/filters/PointKernels.h"
#include "platform/filters/RowLoops.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace filters::kernels {

namespace {

constexpr int maximumRadius = 16;
// How even a quadrant must be to count: weights are 1 / (variance + ε)², with
// colours 0...1.
constexpr float evenness = 1e-4f;

// Names of the per-thread buffers a band keeps (bandStorage).
struct InputRing;
struct ColumnSums;
struct BoxRing;
struct OutputRow;
struct Extents;

// One row's values, or sums of rows: colour as whole numbers, luminance and
// its square in double precision; `width` of each, one plane after another.
struct Sums {
    std::uint32_t* red;
    std::uint32_t* green;
    std::uint32_t* blue;
    double* luminance;
    double* squares;

    static constexpr std::size_t wholePlanes = 3, doublePlanes = 2;
    // Sums of `width` in storage of `whole` and `doubles` values at `slot`.
    static Sums at(std::uint32_t* whole, double* doubles, std::size_t width, std::size_t slot) {
        std::uint32_t* w = whole + width * wholePlanes * slot;
        double* d = doubles + width * doublePlanes * slot;
        return {w, w + width, w + 2 * width, d, d + width};
    }
};

// An opaque stored row as straight values: whole 8-bit colour, and the
// luminance of the straight colour 0...1 the painting operations read
// (PaintingRows.h). Answers false, having written nothing of use, when the
// row is not opaque.
VELMORA_ROW_LOOP bool opaqueValues(const std::uint8_t* __restrict bgra, int width,
                                   const Sums& out) {
    std::uint32_t* __restrict red = out.red;
    std::uint32_t* __restrict green = out.green;
    std::uint32_t* __restrict blue = out.blue;
    double* __restrict luminance = out.luminance;
    double* __restrict squares = out.squares;
    constexpr float scale = 1.0f / 255;
    std::uint32_t allBits = 0xffffffffu;
    for (int x = 0; x < width; ++x) {
        std::uint32_t pixel;
        std::memcpy(&pixel, bgra + 4 * x, 4);
        allBits &= pixel;
        const std::uint32_t r = (pixel >> 16) & 0xff, g = (pixel >> 8) & 0xff, b = pixel & 0xff;
        const float value = redLuminance * (static_cast<float>(r) * scale) +
                            greenLuminance * (static_cast<float>(g) * scale) +
                            blueLuminance * (static_cast<float>(b) * scale);
        red[x] = r;
        green[x] = g;
        blue[x] = b;
        luminance[x] = value;
        squares[x] = value * value;
    }
    return allBits >> 24 == 0xff;
}

void translucentValues(const std::uint8_t* bgra, int width, const Sums& out) {
    for (int x = 0; x < width; ++x) {
        const std::uint8_t* p = bgra + 4 * x;
        const float scale = p[3] == 0 ? 0.0f : 1.0f / p[3];
        const float r = std::min(1.0f, p[2] * scale), g = std::min(1.0f, p[1] * scale),
                    b = std::min(1.0f, p[0] * scale);
        const float value = redLuminance * r + greenLuminance * g + blueLuminance * b;
        out.red[x] = static_cast<std::uint32_t>(r * 255.0f + 0.5f);
        out.green[x] = static_cast<std::uint32_t>(g * 255.0f + 0.5f);
        out.blue[x] = static_cast<std::uint32_t>(b * 255.0f + 0.5f);
        out.luminance[x] = value;
        out.squares[x] = value * value;
    }
}

// Column sums as a row comes into the window and another leaves it (either
// may be null). Whole sums are unsigned, so they may wrap on the way; every
// box sum they give is exact.
template <typename T>
VELMORA_ROW_LOOP void slideValues(T* __restrict sums, const T* __restrict coming,
                                  const T* __restrict leaving, std::size_t count) {
    if (coming && leaving) {
        for (std::size_t i = 0; i < count; ++i)
            sums[i] += coming[i] - leaving[i];
    } else if (coming) {
        for (std::size_t i = 0; i < count; ++i)
            sums[i] += coming[i];
    } else if (leaving) {
        for (std::size_t i = 0; i < count; ++i)
            sums[i] -= leaving[i];
    }
}

// Box sums along a row: box[j] = columns[j] + ... + columns[j + radius], for j
// in [0, width + radius), from column sums with `radius` zeros before and
// after them. A pass per term: each pass is a plain vector loop.
template <typename T>
VELMORA_ROW_LOOP void boxValues(const T* __restrict columns, int count, int radius,
                                T* __restrict box) {
    std::copy(columns, columns + count, box);
    for (int k = 1; k <= radius; ++k)
        for (int j = 0; j < count; ++j)
            box[j] += columns[j + k];
}

struct Weighted {
    float weights = 0, red = 0, green = 0, blue = 0;
};

inline float asFloat(std::uint32_t sum) {
    return static_cast<float>(static_cast<std::int32_t>(sum));
}

inline void addQuadrant(const Sums& box, int at, float inverseCount, double inverseCountExact,
                        Weighted& total) {
    const double mean = box.luminance[at] * inverseCountExact;
    const double spread = box.squares[at] * inverseCountExact - mean * mean;
    const float even = static_cast<float>(spread > 0 ? spread : 0) + evenness;
    const float weight = 1 / (even * even);
    total.weights += weight;
    total.red += weight * (asFloat(box.red[at]) * inverseCount);
    total.green += weight * (asFloat(box.green[at]) * inverseCount);
    total.blue += weight * (asFloat(box.blue[at]) * inverseCount);
}

// How many columns each of a pixel's quadrants covers, as 1 / count.
struct ColumnExtents {
    const float* left;
    const float* right;
    const double* leftExact;
    const double* rightExact;
};

// The smoothed colour of a row (straight, 0...255) from the box sums of the
// rows `radius` above (top) and at it (bottom), whose quadrants cover
// `topRows` and `bottomRows` rows.
VELMORA_ROW_LOOP void smoothRow(const Sums& top, const Sums& bottom, int radius,
                                const ColumnExtents& columns, int topRows, int bottomRows,
                                float* __restrict red, float* __restrict green,
                                float* __restrict blue, int width) {
    const float inverseTop = 1.0f / static_cast<float>(topRows);
    const float inverseBottom = 1.0f / static_cast<float>(bottomRows);
    const double inverseTopExact = 1.0 / topRows, inverseBottomExact = 1.0 / bottomRows;
    for (int x = 0; x < width; ++x) {
        Weighted total;
        addQuadrant(top, x, columns.left[x] * inverseTop, columns.leftExact[x] * inverseTopExact,
                    total);
        addQuadrant(top, x + radius, columns.right[x] * inverseTop,
                    columns.rightExact[x] * inverseTopExact, total);
        addQuadrant(bottom, x, columns.left[x] * inverseBottom,
                    columns.leftExact[x] * inverseBottomExact, total);
        addQuadrant(bottom, x + radius, columns.right[x] * inverseBottom,
                    columns.rightExact[x] * inverseBottomExact, total);
        const float inverseWeights = 1 / total.weights;
        red[x] = total.red * inverseWeights;
        green[x] = total.green * inverseWeights;
        blue[x] = total.blue * inverseWeights;
    }
}

// Straight colour 0...255 stored with the alpha of the input pixel: clamped,
// times alpha / 255, rounded as lround does, never above alpha.
VELMORA_ROW_LOOP void storeStraightValues(const float* __restrict red,
                                          const float* __restrict green,
                                          const float* __restrict blue,
                                          const std::uint8_t* __restrict input,
                                          std::uint8_t* __restrict out, int width) {
    for (int x = 0; x < width; ++x) {
        const std::uint32_t alpha = input[4 * x + 3];
        const float coverage = static_cast<float>(alpha) / 255.0f;
        auto channel = [&](float value) {
            value = value > 0.0f ? value : 0.0f; // NaN becomes 0
            value = (value < 255.0f ? value : 255.0f) * coverage;
            const int whole = static_cast<int>(value);
            const int rounded = whole + (value - static_cast<float>(whole) >= 0.5f ? 1 : 0);
            return std::min(alpha, static_cast<std::uint32_t>(rounded));
        };
        const std::uint32_t pixel =
            channel(blue[x]) | channel(green[x]) << 8 | channel(red[x]) << 16 | alpha << 24;
        std::memcpy(out + 4 * x, &pixel, 4);
    }
}

class KuwaharaRows final : public RowProducer {
public:
    KuwaharaRows(Frame input, int radius)
        : RowProducer(input.width(), input.height()), m_input(std::move(input)),
          m_radius(std::clamp(radius, 1, maximumRadius)) {}

    // Each band reads `radius` rows above and below its own.
    int minimumBandRows() const override { return std::max(16, 4 * m_radius); }

    void produceRows(int first, int end, dispatch::FunctionRef<std::uint8_t*(int)> place,
                     dispatch::FunctionRef<void(int)> done) const override {
        const int w = width(), r = m_radius;
        const auto columns = static_cast<std::size_t>(w);
        // Column sums carry `r` zeros before and after the row; box sums are
        // w + r wide: a pixel's left quadrants are at its column, its right
        // ones `r` further.
        const auto padded = columns + 2 * static_cast<std::size_t>(r);
        const auto boxWidth = columns + static_cast<std::size_t>(r);
        const auto window = static_cast<std::size_t>(r) + 1;
        // The rows in the window and the one coming into it.
        const std::size_t inputSlots = window + 1;
        std::uint32_t* wholeInputs =
            bandStorage<InputRing, std::uint32_t>(columns * Sums::wholePlanes * inputSlots);
        double* doubleInputs =
            bandStorage<InputRing, double>(columns * Sums::doublePlanes * inputSlots);
        std::uint32_t* wholeColumns =
            bandStorage<ColumnSums, std::uint32_t>(padded * Sums::wholePlanes);
        double* doubleColumns = bandStorage<ColumnSums, double>(padded * Sums::doublePlanes);
        std::uint32_t* wholeBoxes =
            bandStorage<BoxRing, std::uint32_t>(boxWidth * Sums::wholePlanes * window);
        double* doubleBoxes = bandStorage<BoxRing, double>(boxWidth * Sums::doublePlanes * window);
        float* smoothed = bandStorage<OutputRow, float>(columns * 3);
        float* extents = bandStorage<Extents, float>(columns * 2);
        double* extentsExact = bandStorage<Extents, double>(columns * 2);
        for (int x = 0; x < w; ++x) {
            const int left = std::min(x, r) + 1, right = std::min(w - 1 - x, r) + 1;
            extents[x] = 1.0f / static_cast<float>(left);
            extents[columns + x] = 1.0f / static_cast<float>(right);
            extentsExact[x] = 1.0 / left;
            extentsExact[columns + x] = 1.0 / right;
        }
        const ColumnExtents columnExtents{extents, extents + columns, extentsExact,
                                          extentsExact + columns};
        std::fill(wholeColumns, wholeColumns + padded * Sums::wholePlanes, 0u);
        std::fill(doubleColumns, doubleColumns + padded * Sums::doublePlanes, 0.0);
        // The column sums' planes, from their first column.
        const Sums columnSums = Sums::at(wholeColumns + r, doubleColumns + r, padded, 0);

        // Rows y − r ... y + r of the input pass through r + 2 slots; the box
        // sums of rows first − r ... end − 1 through r + 1.
        const int start = first - r;
        auto inputAt = [&](int y) {
            return Sums::at(wholeInputs, doubleInputs, columns,
                            static_cast<std::size_t>(y - start) % inputSlots);
        };
        auto boxesAt = [&](int y) {
            return Sums::at(wholeBoxes, doubleBoxes, boxWidth,
                            static_cast<std::size_t>(y - start) % window);
        };
        auto inside = [&](int y) {
            return y >= 0 && y < height();
        };
        // Row `coming` enters the column sums and row `leaving` leaves them,
        // where they are in the picture.
        auto slide = [&](int coming, int leaving) {
            std::optional<Sums> in, out;
            if (inside(coming)) {
                in = inputAt(coming);
                const std::uint8_t* stored = m_input.storedPixels()->row(coming);
                if (!opaqueValues(stored, w, *in))
                    translucentValues(stored, w, *in);
            }
            if (inside(leaving))
                out = inputAt(leaving);
            auto plane = [](const std::optional<Sums>& row, auto Sums::*field) {
                return row ? (*row).*field : nullptr;
            };
            slideValues(columnSums.red, plane(in, &Sums::red), plane(out, &Sums::red), columns);
            slideValues(columnSums.green, plane(in, &Sums::green), plane(out, &Sums::green),
                        columns);
            slideValues(columnSums.blue, plane(in, &Sums::blue), plane(out, &Sums::blue), columns);
            slideValues(columnSums.luminance, plane(in, &Sums::luminance),
                        plane(out, &Sums::luminance), columns);
            slideValues(columnSums.squares, plane(in, &Sums::squares), plane(out, &Sums::squares),
                        columns);
        };
        for (int y = start; y <= start + r; ++y)
            slide(y, -1);

        const Sums paddedColumns = Sums::at(wholeColumns, doubleColumns, padded, 0);
        const int boxCount = static_cast<int>(boxWidth);
        for (int y = start; y < end; ++y) {
            const Sums box = boxesAt(y);
            boxValues(paddedColumns.red, boxCount, r, box.red);
            boxValues(paddedColumns.green, boxCount, r, box.green);
            boxValues(paddedColumns.blue, boxCount, r, box.blue);
            boxValues(paddedColumns.luminance, boxCount, r, box.luminance);
            boxValues(paddedColumns.squares, boxCount, r, box.squares);
            if (y >= first) {
                smoothRow(boxesAt(y - r), box, r, columnExtents, std::min(y, r) + 1,
                          std::min(height() - 1 - y, r) + 1, smoothed, smoothed + columns,
                          smoothed + 2 * columns, w);
                storeStraightValues(smoothed, smoothed + columns, smoothed + 2 * columns,
                                    m_input.storedPixels()->row(y), place(y), w);
                done(y);
            }
            // The window moves down a row: row y leaves, row y + r + 1 comes.
            if (y + 1 < end)
                slide(y + r + 1, y);
        }
    }

private:
    const Frame m_input;
    const int m_radius;
};

} // namespace

std::shared_ptr<const RowProducer> kuwaharaRows(Frame input, int radius) {
    return std::make_shared<const KuwaharaRows>(std::move(input), radius);
}

} // namespace filters::kernels
