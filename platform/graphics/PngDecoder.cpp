// PNG decoding through libpng. libpng reports fatal errors through our error
// function, which longjmps back to the one function that drives the library; as
// for JPEG, everything that needs cleaning up lives in the caller's `PngSession`.
#include "platform/graphics/DecoderBackends.h"
#include "platform/graphics/PixelConversion.h"

#include <cstdio>
#include <cstring>
#include <png.h>
#include <string>
#include <vector>

namespace graphics::detail {

namespace {

struct MemoryReader {
    std::span<const std::uint8_t> bytes;
    std::size_t offset = 0;
    bool ranOut = false;
};

struct PngSession {
    png_structp png = nullptr;
    png_infop info = nullptr;
    MemoryReader reader;
    char message[200] = "unknown error";
    std::shared_ptr<Bitmap> bitmap;
    std::vector<png_bytep> rows;
    std::optional<foundation::Error> refusal;
    bool hasAlpha = false;

    explicit PngSession(std::span<const std::uint8_t> bytes) : reader{bytes} {
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, &PngSession::fail,
                                     &PngSession::warn);
        if (png)
            info = png_create_info_struct(png);
    }
    ~PngSession() { png_destroy_read_struct(&png, &info, nullptr); }
    PngSession(const PngSession&) = delete;
    PngSession& operator=(const PngSession&) = delete;

    static void fail(png_structp png, png_const_charp message) {
        auto* session = static_cast<PngSession*>(png_get_error_ptr(png));
        // Nothing here may throw: the exception would have to cross libpng's C frames.
        if (message)
            std::snprintf(session->message, sizeof session->message, "%s", message);
        png_longjmp(png, 1);
    }
    static void warn(png_structp, png_const_charp) {}
    static void read(png_structp png, png_bytep out, png_size_t count) {
        auto* session = static_cast<PngSession*>(png_get_io_ptr(png));
        MemoryReader& reader = session->reader;
        if (reader.bytes.size() - reader.offset < count) {
            reader.ranOut = true;
            png_error(png, "the data ends inside the picture");
        }
        std::memcpy(out, reader.bytes.data() + reader.offset, count);
        reader.offset += count;
    }
};

std::uint32_t readBigEndian(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

// Asks libpng for 8-bit BGRA whatever the file holds.
void requestBgra(png_structp png, png_infop info, bool& hasAlpha) {
    const int colorType = png_get_color_type(png, info);
    const int bitDepth = png_get_bit_depth(png, info);
    const bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    hasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || transparency;

    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (transparency)
        png_set_tRNS_to_alpha(png);
    if (bitDepth == 16)
        png_set_scale_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    png_set_bgr(png);
    if (!hasAlpha)
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
}

// Reads the chunks up to the picture data. Runs under the caller's setjmp and
// keeps no C++ objects of its own.
void readHeader(PngSession& s) {
    png_set_read_fn(s.png, &s, &PngSession::read);
    // Our own limit applies; libpng's default cap of a million columns must not
    // refuse a picture that fits it.
    png_set_user_limits(s.png, 0x7FFFFFFF, 0x7FFFFFFF);
    png_read_info(s.png, s.info);
}

// Drives libpng's header reader alone; answers false after a library error.
bool runHeaderReader(PngSession& s) {
    if (setjmp(png_jmpbuf(s.png)))
        return false;
    readHeader(s);
    return true;
}

bool runDecoder(PngSession& s) {
    if (setjmp(png_jmpbuf(s.png)))
        return false;
    readHeader(s);
    const png_uint_32 width = png_get_image_width(s.png, s.info);
    const png_uint_32 height = png_get_image_height(s.png, s.info);
    requestBgra(s.png, s.info, s.hasAlpha);
    if (png_get_rowbytes(s.png, s.info) != static_cast<std::size_t>(width) * 4)
        png_error(s.png, "unexpected row layout");

    s.bitmap = Bitmap::makeUninitialized(static_cast<int>(width), static_cast<int>(height),
                                         s.hasAlpha ? AlphaInfo::premultipliedFirst
                                                    : AlphaInfo::noneSkipFirst);
    if (!s.bitmap) {
        s.refusal = foundation::Error{foundation::ErrorKind::tooLarge,
                                      "PNG: the picture is too large to hold"};
        return true;
    }
    s.rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        s.rows[y] = s.bitmap->row(static_cast<int>(y));
    png_read_image(s.png, s.rows.data());
    png_read_end(s.png, nullptr);
    return true;
}

// libpng keeps two rows (the current and the previous, for unfiltering) of up
// to 8 bytes a pixel: 16-bit RGBA before it is scaled to 8 bits.
constexpr std::uint64_t pngRowBufferBytesPerPixel = 2 * 8;

// The header comes first in every PNG: refuse an oversized claim before libpng
// reads on, so a file that is nothing but a huge header is refused as such and
// nothing is allocated for it.
foundation::Result<void> checkHeaderClaims(std::span<const std::uint8_t> bytes,
                                           std::uint64_t limit) {
    constexpr std::size_t headerEnd = 8 + 8 + 13;
    if (bytes.size() < headerEnd || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0)
        return {}; // libpng says what is wrong
    const std::uint64_t width = readBigEndian(bytes.data() + 16);
    VELMORA_TRY(checkPixelLimit(width, readBigEndian(bytes.data() + 20), limit));
    const std::uint64_t workingMemory = decodeWorkingMemoryLimit(limit);
    if (width > workingMemory / pngRowBufferBytesPerPixel)
        return foundation::Error{foundation::ErrorKind::tooLarge,
                                 "PNG: rows of " + std::to_string(width) +
                                     " pixels take more working memory than the limit of " +
                                     std::to_string(workingMemory >> 20) + " MiB"};
    return {};
}

foundation::Error libraryError(const PngSession& session) {
    return foundation::Error{session.reader.ranOut ? foundation::ErrorKind::truncated
                                                   : foundation::ErrorKind::corrupt,
                             std::string("PNG: ") + session.message};
}

foundation::Error outOfMemory() {
    return {foundation::ErrorKind::tooLarge, "PNG: out of memory"};
}

} // namespace

foundation::Result<ImageHeader> readPngHeader(std::span<const std::uint8_t> bytes,
                                              std::uint64_t limit) {
    VELMORA_TRY(checkHeaderClaims(bytes, limit));
    PngSession session(bytes);
    if (!session.png || !session.info)
        return outOfMemory();
    if (!runHeaderReader(session))
        return libraryError(session);
    VELMORA_TRY(checkPngChunksReachTheirEnd(bytes));
    return ImageHeader{ImageFormat::png,
                       {static_cast<double>(png_get_image_width(session.png, session.info)),
                        static_cast<double>(png_get_image_height(session.png, session.info))},
                       Orientation::up};
}

foundation::Result<ImagePtr> decodePng(std::span<const std::uint8_t> bytes,
                                       const DecodeOptions& options, std::uint64_t limit) {
    VELMORA_TRY(checkHeaderClaims(bytes, limit));
    PngSession session(bytes);
    if (!session.png || !session.info)
        return outOfMemory();
    if (!runDecoder(session))
        return libraryError(session);
    if (session.refusal)
        return *session.refusal;
    if (session.hasAlpha) {
        for (int y = 0; y < session.bitmap->height(); ++y)
            premultiplyRow(session.bitmap->row(y), session.bitmap->width());
    }
    return Image::make(std::move(session.bitmap), options.scale);
}

} // namespace graphics::detail
