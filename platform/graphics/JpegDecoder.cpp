// JPEG decoding through libjpeg-turbo. libjpeg reports fatal errors by calling
// error_exit, which must not return: we longjmp back to the one function that
// drives the library. That function keeps no C++ objects of its own; everything
// that must be cleaned up lives in `JpegSession`, owned by the caller, so the jump
// skips no destructor and reads no indeterminate local.
#include "platform/graphics/DecoderBackends.h"
#include "platform/graphics/ExifBlock.h"

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <string>

// After jpeglib.h: the messages that exist depend on the library's configuration.
#include <jerror.h>

namespace graphics::detail {

namespace {

// Progressive files can ask for an unbounded number of scans, each a full pass
// over the coefficients; real encoders use about a dozen.
constexpr int maximumScans = 256;

// Warnings that mean the compressed picture itself is broken: libjpeg carries on
// past them with grey or garbage blocks. Extraneous bytes before a marker are not
// among them: some cameras pad their files so, and the picture is whole.
bool meansDamagedData(int warning) {
    switch (warning) {
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_HIT_MARKER:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
    case JWRN_BOGUS_PROGRESSION:
        return true;
    default:
        return false;
    }
}

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    bool sawEndOfData;
};

struct JpegSession {
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    jpeg_progress_mgr progress{};
    std::shared_ptr<Bitmap> bitmap;
    Orientation orientation = Orientation::up;
    std::optional<foundation::Error> refusal;

    JpegSession() {
        info.err = jpeg_std_error(&errors.base);
        errors.base.error_exit = [](j_common_ptr common) {
            auto* manager = reinterpret_cast<ErrorManager*>(common->err);
            common->err->format_message(common, manager->message);
            std::longjmp(manager->jump, 1);
        };
        errors.base.emit_message = [](j_common_ptr common, int level) {
            // Level -1 is a warning. Past data that ends early or is damaged
            // libjpeg carries on with grey filler, which is not the picture: stop
            // there, as libjpeg's own strict mode does.
            auto* manager = reinterpret_cast<ErrorManager*>(common->err);
            if (level >= 0)
                return;
            if (common->err->msg_code == JWRN_JPEG_EOF)
                manager->sawEndOfData = true;
            if (manager->sawEndOfData || meansDamagedData(common->err->msg_code))
                common->err->error_exit(common);
        };
        jpeg_create_decompress(&info);
        progress.progress_monitor = [](j_common_ptr common) {
            auto* decompress = reinterpret_cast<j_decompress_ptr>(common);
            if (decompress->input_scan_number > maximumScans) {
                std::snprintf(reinterpret_cast<ErrorManager*>(common->err)->message,
                              JMSG_LENGTH_MAX, "the JPEG has more than %d scans", maximumScans);
                std::longjmp(reinterpret_cast<ErrorManager*>(common->err)->jump, 1);
            }
        };
        info.progress = &progress;
    }
    ~JpegSession() { jpeg_destroy_decompress(&info); }
    JpegSession(const JpegSession&) = delete;
    JpegSession& operator=(const JpegSession&) = delete;
};

Orientation orientationFromMarkers(const jpeg_decompress_struct& info) {
    // Editors often put an XMP block in APP1 ahead of the EXIF one.
    for (auto* marker = info.marker_list; marker; marker = marker->next) {
        const std::span<const std::uint8_t> block(marker->data, marker->data_length);
        if (marker->marker == JPEG_APP0 + 1 && isExifBlock(block))
            return orientationFromExifBlock(block);
    }
    return Orientation::up;
}

// Adobe writes CMYK inverted (and libjpeg turns YCCK into such CMYK).
void cmykRowToBgra(const JSAMPLE* cmyk, std::uint8_t* bgra, int width, bool inverted) {
    for (int x = 0; x < width; ++x, cmyk += 4, bgra += 4) {
        unsigned c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        bgra[0] = static_cast<std::uint8_t>((y * k + 127) / 255);
        bgra[1] = static_cast<std::uint8_t>((m * k + 127) / 255);
        bgra[2] = static_cast<std::uint8_t>((c * k + 127) / 255);
        bgra[3] = 255;
    }
}

// Reads the header up to the first scan's compressed data, refusing a picture
// over the limit; answers false when it was refused. Runs under the caller's
// setjmp and keeps no C++ objects of its own.
bool readHeader(JpegSession& s, std::span<const std::uint8_t> bytes, std::uint64_t limit) {
    // With no backing store, libjpeg refuses buffers beyond this cap rather than
    // allocating them (JERR_NO_BACKING_STORE).
    s.info.mem->max_memory_to_use =
        static_cast<long>(std::min<std::uint64_t>(decodeWorkingMemoryLimit(limit), LONG_MAX));
    jpeg_mem_src(&s.info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_save_markers(&s.info, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&s.info, TRUE);
    if (auto withinLimit = checkPixelLimit(s.info.image_width, s.info.image_height, limit);
        !withinLimit) {
        s.refusal = std::move(withinLimit).error();
        return false;
    }
    s.orientation = orientationFromMarkers(s.info);
    return true;
}

// Drives libjpeg's header reader alone; answers false after a library error.
bool runHeaderReader(JpegSession& s, std::span<const std::uint8_t> bytes, std::uint64_t limit) {
    if (setjmp(s.errors.jump))
        return false;
    (void)readHeader(s, bytes, limit);
    return true;
}

// Drives libjpeg; answers false after a library error (message in the session).
bool runDecoder(JpegSession& s, std::span<const std::uint8_t> bytes, const DecodeOptions& options,
                std::uint64_t limit) {
    if (setjmp(s.errors.jump))
        return false;
    if (!readHeader(s, bytes, limit))
        return true;

    if (options.minimumPixelSize) {
        Size wanted = *options.minimumPixelSize;
        if (swapsWidthAndHeight(s.orientation))
            wanted = {wanted.height, wanted.width};
        s.info.scale_num = static_cast<unsigned>(jpegScaleNumerator(
            {static_cast<double>(s.info.image_width), static_cast<double>(s.info.image_height)},
            wanted));
        s.info.scale_denom = 8;
    }
    const bool cmyk = s.info.jpeg_color_space == JCS_CMYK || s.info.jpeg_color_space == JCS_YCCK;
    s.info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    s.info.dct_method = JDCT_ISLOW;

    jpeg_start_decompress(&s.info);
    s.bitmap =
        Bitmap::makeUninitialized(static_cast<int>(s.info.output_width),
                                  static_cast<int>(s.info.output_height), AlphaInfo::noneSkipFirst);
    if (!s.bitmap) {
        s.refusal =
            foundation::Error{foundation::ErrorKind::tooLarge, "the JPEG is too large to hold"};
        return true;
    }
    while (s.info.output_scanline < s.info.output_height) {
        std::uint8_t* row = s.bitmap->row(static_cast<int>(s.info.output_scanline));
        // CMYK rows are as wide as BGRA ones, so convert in place.
        JSAMPROW rows[1] = {row};
        jpeg_read_scanlines(&s.info, rows, 1);
        if (cmyk)
            cmykRowToBgra(row, row, static_cast<int>(s.info.output_width), s.info.saw_Adobe_marker);
    }
    jpeg_finish_decompress(&s.info);
    return true;
}

foundation::Error libraryError(const JpegSession& session, std::uint64_t limit) {
    using foundation::Error;
    using foundation::ErrorKind;
    const ErrorManager& errors = session.errors;
    const int code = errors.base.msg_code;
    if (code == JERR_NO_BACKING_STORE || code == JERR_OUT_OF_MEMORY)
        return Error{ErrorKind::tooLarge,
                     "JPEG: decoding would take more than " +
                         std::to_string(decodeWorkingMemoryLimit(limit) >> 20) +
                         " MiB of working memory"};
    if (errors.sawEndOfData || code == JERR_INPUT_EOF)
        return Error{ErrorKind::truncated, "JPEG: the data ends inside the picture"};
    return Error{ErrorKind::corrupt, std::string("JPEG: ") + errors.message};
}

} // namespace

foundation::Result<ImageHeader> readJpegHeader(std::span<const std::uint8_t> bytes,
                                               std::uint64_t limit) {
    JpegSession session;
    if (!runHeaderReader(session, bytes, limit))
        return libraryError(session, limit);
    if (session.refusal)
        return *session.refusal;
    const jpeg_source_mgr& rest = *session.info.src;
    VELMORA_TRY(checkJpegDataReachesItsEnd({rest.next_input_byte, rest.bytes_in_buffer}));
    Size stored{static_cast<double>(session.info.image_width),
                static_cast<double>(session.info.image_height)};
    if (swapsWidthAndHeight(session.orientation))
        stored = {stored.height, stored.width};
    return ImageHeader{ImageFormat::jpeg, stored, session.orientation};
}

foundation::Result<ImagePtr> decodeJpeg(std::span<const std::uint8_t> bytes,
                                        const DecodeOptions& options, std::uint64_t limit) {
    JpegSession session;
    if (!runDecoder(session, bytes, options, limit))
        return libraryError(session, limit);
    if (session.refusal)
        return *session.refusal;
    return Image::make(std::move(session.bitmap), options.scale, session.orientation);
}

} // namespace graphics::detail
