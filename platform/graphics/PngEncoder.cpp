// PNG encoding through libpng; errors longjmp back to `runEncoder`, whose state
// all lives in the caller's `PngWriteSession`.
#include "platform/graphics/ImageEncoder.h"
#include "platform/graphics/PixelConversion.h"

#include <cstdio>
#include <png.h>
#include <string>
#include <vector>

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

bool runEncoder(PngWriteSession& s, const Bitmap& bitmap) {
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
    png_set_compression_level(s.png, 3);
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

} // namespace

foundation::Result<foundation::Data> encodePng(const Image& image) {
    const auto& bitmap = image.bitmap();
    if (!bitmap)
        return foundation::Error{foundation::ErrorKind::invalidInput,
                                 "PNG: the image has no pixels"};
    PngWriteSession session;
    if (!session.png || !session.info)
        return foundation::Error{foundation::ErrorKind::tooLarge, "PNG: out of memory"};
    session.row.resize(static_cast<std::size_t>(bitmap->width()) * 4);
    if (!runEncoder(session, *bitmap))
        return foundation::Error{foundation::ErrorKind::corrupt,
                                 std::string("PNG: ") + session.message};
    return foundation::Data(std::move(session.output));
}

} // namespace graphics
