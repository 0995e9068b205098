// PNG encoding. Pictures under a megapixel go through libpng; its errors
// longjmp back to `runEncoder`, whose state all lives in the caller's
// `PngWriteSession`. Larger ones are written here on every core: the rows are
// converted and filtered in bands, each band is deflated on its own as raw
// deflate data ending in a sync flush (so the next band starts on a byte
// boundary with no back-references into it), and the bands are joined into one
// zlib stream whose Adler-32 is combined from theirs. The result is one
// ordinary PNG any decoder reads. The bands, one per thread of the process's
// worker pool, run on that pool.
#include "platform/dispatch/WorkerPool.h"
#include "platform/graphics/ImageEncoder.h"
#include "platform/graphics/PixelConversion.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <png.h>
#include <string>
#include <vector>
#include <zlib.h>

namespace graphics {

namespace {

struct PngWriteSession {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::vector<std::uint8_t> output;
    std::vector<std::uint8_t> row;
    char message[200] = "unknown error";

    PngWriteSession() {
        png = png_create_write_struct(PNG_LIBPNG_VER_STRING, this, &PngWriteSession::fail,
                                      &PngWriteSession::warn);
        if (png)
            info = png_create_info_struct(png);
    }
    ~PngWriteSession() { png_destroy_write_struct(&png, &info); }
    PngWriteSession(const PngWriteSession&) = delete;
    PngWriteSession& operator=(const PngWriteSession&) = delete;

    static void fail(png_structp png, png_const_charp message) {
        auto* session = static_cast<PngWriteSession*>(png_get_error_ptr(png));
        if (message)
            std::snprintf(session->message, sizeof session->message, "%s", message);
        png_longjmp(png, 1);
    }
    static void warn(png_structp, png_const_charp) {}
    static void write(png_structp png, png_bytep bytes, png_size_t count) {
        auto* session = static_cast<PngWriteSession*>(png_get_io_ptr(png));
        bool grown = true;
        try {
            session->output.insert(session->output.end(), bytes, bytes + count);
        } catch (const std::bad_alloc&) {
            grown = false;
        }
        if (!grown)
            png_error(png, "out of memory");
    }
    static void flush(png_structp) {}
};

// zlib's level and libpng's filter choice for each kind of compression.
int compressionLevel(PngCompression compression) {
    return compression == PngCompression::fast ? 1 : 3;
}

bool runEncoder(PngWriteSession& s, const Bitmap& bitmap, PngCompression compression) {
    if (setjmp(png_jmpbuf(s.png)))
        return false;
    const bool opaque = bitmap.isOpaque();
    png_set_write_fn(s.png, &s, &PngWriteSession::write, &PngWriteSession::flush);
    png_set_IHDR(s.png, s.info, static_cast<png_uint_32>(bitmap.width()),
                 static_cast<png_uint_32>(bitmap.height()), 8,
                 opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // On photographs zlib's level 3 makes files about 2% larger than its default
    // level 6 in under a third of the time (12 MP: 1.0 s against 3.5 s).
    png_set_compression_level(s.png, compressionLevel(compression));
    if (compression == PngCompression::fast)
        png_set_filter(s.png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_write_info(s.png, s.info);
    for (int y = 0; y < bitmap.height(); ++y) {
        if (opaque)
            detail::bgraRowToRgb(bitmap.row(y), s.row.data(), bitmap.width());
        else
            detail::unpremultiplyRowToRgba(bitmap.row(y), s.row.data(), bitmap.width());
        png_write_row(s.png, s.row.data());
    }
    png_write_end(s.png, s.info);
    return true;
}

// ----- large pictures, in parallel -----------------------------------------

constexpr std::int64_t parallelPixelCount = std::int64_t{1} << 20;
constexpr int minimumBandRows = 64;
constexpr std::size_t idatChunkBytes = std::size_t{1} << 20;

enum PngFilter : std::uint8_t { filterNone, filterSub, filterUp, filterAverage, filterPaeth };

// Written with selects rather than branches, so the loop using it vectorises.
int paethPredictor(int left, int up, int upLeft) {
    const int estimate = left + up - upLeft;
    const int toLeft = std::abs(estimate - left);
    const int toUp = std::abs(estimate - up);
    const int toUpLeft = std::abs(estimate - upLeft);
    const int upOrUpLeft = toUp <= toUpLeft ? up : upLeft;
    return toLeft <= toUp && toLeft <= toUpLeft ? left : upOrUpLeft;
}

// One row filtered with `filter`; `previous` is the unfiltered row above (all
// zeros for the first row), `pixelBytes` apart are the left neighbours. The
// first pixel has no left neighbours (they count as zero); after it, each
// filter is one plain loop the compiler vectorises.
void filterRow(PngFilter filter, const std::uint8_t* __restrict row,
               const std::uint8_t* __restrict previous, std::size_t bytes, int pixelBytes,
               std::uint8_t* __restrict out) {
    const auto first = std::min(bytes, static_cast<std::size_t>(pixelBytes));
    switch (filter) {
    case filterNone:
        std::copy(row, row + bytes, out);
        return;
    case filterSub:
        std::copy(row, row + first, out);
        for (std::size_t i = first; i < bytes; ++i)
            out[i] = static_cast<std::uint8_t>(row[i] - row[i - pixelBytes]);
        return;
    case filterUp:
        for (std::size_t i = 0; i < bytes; ++i)
            out[i] = static_cast<std::uint8_t>(row[i] - previous[i]);
        return;
    case filterAverage:
        for (std::size_t i = 0; i < first; ++i)
            out[i] = static_cast<std::uint8_t>(row[i] - previous[i] / 2);
        for (std::size_t i = first; i < bytes; ++i)
            out[i] = static_cast<std::uint8_t>(row[i] - (row[i - pixelBytes] + previous[i]) / 2);
        return;
    case filterPaeth:
        for (std::size_t i = 0; i < first; ++i)
            out[i] = static_cast<std::uint8_t>(row[i] - previous[i]);
        for (std::size_t i = first; i < bytes; ++i)
            out[i] =
                static_cast<std::uint8_t>(row[i] - paethPredictor(row[i - pixelBytes], previous[i],
                                                                  previous[i - pixelBytes]));
        return;
    }
}

// The filter libpng's adaptive choice would take: the one whose output, read
// as signed bytes, has the smallest sum of magnitudes.
std::size_t filterCost(const std::uint8_t* filtered, std::size_t bytes) {
    // Summed in 32 bits over pieces small enough not to overflow, which
    // vectorises better than a 64-bit sum.
    constexpr std::size_t piece = std::size_t{1} << 24;
    std::size_t sum = 0;
    for (std::size_t start = 0; start < bytes; start += piece) {
        const std::size_t end = std::min(bytes, start + piece);
        std::uint32_t part = 0;
        for (std::size_t i = start; i < end; ++i)
            part += static_cast<std::uint32_t>(std::abs(static_cast<std::int8_t>(filtered[i])));
        sum += part;
    }
    return sum;
}

struct Band {
    int firstRow;
    int endRow;
    std::vector<std::uint8_t> deflated;
    uLong adler = 0;
    uLong length = 0;
    bool failed = false;
};

// Converts, filters and deflates rows [firstRow, endRow) of the bitmap.
void compressBand(const Bitmap& bitmap, bool opaque, PngCompression compression, bool last,
                  Band& band) {
    const int pixelBytes = opaque ? 3 : 4;
    const std::size_t rowBytes = static_cast<std::size_t>(bitmap.width()) * pixelBytes;
    const auto convert = [&](int y, std::uint8_t* out) {
        if (opaque)
            detail::bgraRowToRgb(bitmap.row(y), out, bitmap.width());
        else
            detail::unpremultiplyRowToRgba(bitmap.row(y), out, bitmap.width());
    };
    std::vector<std::uint8_t> previous(rowBytes, 0), current(rowBytes), candidate(rowBytes);
    const std::size_t rows = static_cast<std::size_t>(band.endRow - band.firstRow);
    std::vector<std::uint8_t> filtered(rows * (rowBytes + 1));
    if (band.firstRow > 0)
        convert(band.firstRow - 1, previous.data());
    for (int y = band.firstRow; y < band.endRow; ++y) {
        convert(y, current.data());
        std::uint8_t* out =
            filtered.data() + static_cast<std::size_t>(y - band.firstRow) * (rowBytes + 1);
        if (compression == PngCompression::fast) {
            out[0] = filterUp;
            filterRow(filterUp, current.data(), previous.data(), rowBytes, pixelBytes, out + 1);
        } else {
            std::size_t best = SIZE_MAX;
            for (const PngFilter filter :
                 {filterNone, filterSub, filterUp, filterAverage, filterPaeth}) {
                filterRow(filter, current.data(), previous.data(), rowBytes, pixelBytes,
                          candidate.data());
                const std::size_t cost = filterCost(candidate.data(), rowBytes);
                if (cost < best) {
                    best = cost;
                    out[0] = filter;
                    std::copy(candidate.begin(), candidate.end(), out + 1);
                }
            }
        }
        std::swap(previous, current);
    }
    band.length = static_cast<uLong>(filtered.size());
    band.adler = adler32(adler32(0, nullptr, 0), filtered.data(), static_cast<uInt>(band.length));

    z_stream stream{};
    // Raw deflate: the zlib header and checksum are written once for all bands.
    if (deflateInit2(&stream, compressionLevel(compression), Z_DEFLATED, -15, 8, Z_FILTERED) !=
        Z_OK) {
        band.failed = true;
        return;
    }
    band.deflated.resize(deflateBound(&stream, band.length) + 64);
    stream.next_in = filtered.data();
    stream.avail_in = static_cast<uInt>(filtered.size());
    stream.next_out = band.deflated.data();
    stream.avail_out = static_cast<uInt>(band.deflated.size());
    const int status = deflate(&stream, last ? Z_FINISH : Z_SYNC_FLUSH);
    band.failed = last ? status != Z_STREAM_END : (status != Z_OK || stream.avail_in != 0);
    band.deflated.resize(stream.total_out);
    deflateEnd(&stream);
}

void putBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void putChunk(std::vector<std::uint8_t>& out, const char (&type)[5], const std::uint8_t* data,
              std::size_t size) {
    putBigEndian(out, static_cast<std::uint32_t>(size));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + size);
    putBigEndian(out, static_cast<std::uint32_t>(
                          crc32(0, out.data() + typeAt, static_cast<uInt>(size + 4))));
}

// Runs compressBand for every band on the worker pool.
void compressBands(const Bitmap& bitmap, bool opaque, PngCompression compression,
                   std::vector<Band>& bands) {
    dispatch::WorkerPool::shared().run(static_cast<int>(bands.size()), [&](int i) {
        Band& band = bands[static_cast<std::size_t>(i)];
        try {
            compressBand(bitmap, opaque, compression, &band == &bands.back(), band);
        } catch (const std::bad_alloc&) {
            band.failed = true;
        }
    });
}

foundation::Result<foundation::Data> encodePngInBands(const Bitmap& bitmap,
                                                      PngCompression compression) {
    const bool opaque = bitmap.isOpaque();
    const int bandCount = std::clamp(bitmap.height() / minimumBandRows, 1,
                                     dispatch::WorkerPool::shared().concurrency());
    std::vector<Band> bands(static_cast<std::size_t>(bandCount));
    for (int i = 0; i < bandCount; ++i)
        bands[static_cast<std::size_t>(i)] = {bitmap.height() * i / bandCount,
                                              bitmap.height() * (i + 1) / bandCount};
    compressBands(bitmap, opaque, compression, bands);
    if (std::any_of(bands.begin(), bands.end(), [](const Band& b) { return b.failed; }))
        return foundation::Error{foundation::ErrorKind::tooLarge,
                                 "PNG: out of memory while compressing"};

    std::vector<std::uint8_t> stream;
    std::size_t deflatedBytes = 0;
    for (const Band& band : bands)
        deflatedBytes += band.deflated.size();
    stream.reserve(deflatedBytes + 6);
    // CMF: deflate with a 32 KB window; FLG: the level class, checksummed.
    stream.push_back(0x78);
    stream.push_back(compression == PngCompression::fast ? 0x01 : 0x5e);
    uLong adler = adler32(0, nullptr, 0);
    for (const Band& band : bands) {
        stream.insert(stream.end(), band.deflated.begin(), band.deflated.end());
        adler = adler32_combine(adler, band.adler, static_cast<z_off_t>(band.length));
    }
    putBigEndian(stream, static_cast<std::uint32_t>(adler));

    std::vector<std::uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    file.reserve(stream.size() + stream.size() / idatChunkBytes * 12 + 64);
    std::vector<std::uint8_t> header;
    putBigEndian(header, static_cast<std::uint32_t>(bitmap.width()));
    putBigEndian(header, static_cast<std::uint32_t>(bitmap.height()));
    header.insert(header.end(), {8, static_cast<std::uint8_t>(opaque ? 2 : 6), 0, 0, 0});
    putChunk(file, "IHDR", header.data(), header.size());
    for (std::size_t at = 0; at < stream.size(); at += idatChunkBytes)
        putChunk(file, "IDAT", stream.data() + at, std::min(idatChunkBytes, stream.size() - at));
    putChunk(file, "IEND", nullptr, 0);
    return foundation::Data(std::move(file));
}

} // namespace

foundation::Result<foundation::Data> encodePng(const Image& image, PngCompression compression) {
    const auto& bitmap = image.bitmap();
    if (!bitmap)
        return foundation::Error{foundation::ErrorKind::invalidInput,
                                 "PNG: the image has no pixels"};
    if (std::int64_t{bitmap->width()} * bitmap->height() >= parallelPixelCount) {
        try {
            return encodePngInBands(*bitmap, compression);
        } catch (const std::bad_alloc&) {
            return foundation::Error{foundation::ErrorKind::tooLarge, "PNG: out of memory"};
        }
    }
    PngWriteSession session;
    if (!session.png || !session.info)
        return foundation::Error{foundation::ErrorKind::tooLarge, "PNG: out of memory"};
    session.row.resize(static_cast<std::size_t>(bitmap->width()) * 4);
    if (!runEncoder(session, *bitmap, compression))
        return foundation::Error{foundation::ErrorKind::corrupt,
                                 std::string("PNG: ") + session.message};
    return foundation::Data(std::move(session.output));
}

} // namespace graphics
