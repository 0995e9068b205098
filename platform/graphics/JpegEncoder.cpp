// JPEG encoding through libjpeg-turbo, reading the BGRA rows directly. Errors
// longjmp back to `runEncoder`, whose state all lives in the caller's session.
#include "platform/graphics/ExifBlock.h"
#include "platform/graphics/ImageEncoder.h"

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <string>
#include <vector>

namespace graphics {

namespace {

// `base` comes first, so the `jpeg_error_mgr*` libjpeg holds can be cast back to the whole manager
// in `error_exit`.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

struct JpegWriteSession {
    jpeg_compress_struct info{};
    ErrorManager errors{};
    // Set by libjpeg through `jpeg_mem_dest`; the destructor frees it whether or not encoding
    // finished.
    unsigned char* output = nullptr;
    unsigned long outputSize = 0;
    std::vector<std::uint8_t> exif;

    JpegWriteSession() {
        info.err = jpeg_std_error(&errors.base);
        errors.base.error_exit = [](j_common_ptr common) {
            auto* manager = reinterpret_cast<ErrorManager*>(common->err);
            common->err->format_message(common, manager->message);
            std::longjmp(manager->jump, 1);
        };
        jpeg_create_compress(&info);
    }
    ~JpegWriteSession() {
        jpeg_destroy_compress(&info);
        std::free(output);
    }
    JpegWriteSession(const JpegWriteSession&) = delete;
    JpegWriteSession& operator=(const JpegWriteSession&) = delete;
};

bool runEncoder(JpegWriteSession& s, const Bitmap& bitmap, int quality) {
    // After `error_exit` longjmps here, this returns false. The function holds no objects with
    // destructors, and the session's destructor in the caller still releases libjpeg and the
    // output.
    if (setjmp(s.errors.jump))
        return false;
    jpeg_mem_dest(&s.info, &s.output, &s.outputSize);
    s.info.image_width = static_cast<JDIMENSION>(bitmap.width());
    s.info.image_height = static_cast<JDIMENSION>(bitmap.height());
    s.info.input_components = 4;
    // The input colour space must be set before `jpeg_set_defaults`, which derives the JPEG colour
    // space from it. BGRX skips the alpha byte, so premultiplied pixels come out as if composited
    // over black.
    s.info.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&s.info);
    jpeg_set_quality(&s.info, quality, TRUE);
    // Sampling factor 1 on every component means no chroma subsampling. Below 90, the defaults
    // keep luma at 2x2, which halves chroma in both directions.
    if (quality >= 90) {
        for (int c = 0; c < s.info.num_components; ++c)
            s.info.comp_info[c].h_samp_factor = s.info.comp_info[c].v_samp_factor = 1;
    }
    s.info.dct_method = JDCT_ISLOW;
    jpeg_start_compress(&s.info, TRUE);
    // libjpeg takes markers only after `jpeg_start_compress` and before the first scanline, so the
    // EXIF block goes here.
    if (!s.exif.empty())
        jpeg_write_marker(&s.info, JPEG_APP0 + 1, s.exif.data(),
                          static_cast<unsigned>(s.exif.size()));
    while (s.info.next_scanline < s.info.image_height) {
        // libjpeg only reads the rows it is given.
        JSAMPROW rows[1] = {
            const_cast<JSAMPROW>(bitmap.row(static_cast<int>(s.info.next_scanline)))};
        jpeg_write_scanlines(&s.info, rows, 1);
    }
    jpeg_finish_compress(&s.info);
    return true;
}

} // namespace

foundation::Result<foundation::Data> encodeJpeg(const Image& image, double quality) {
    const auto& bitmap = image.bitmap();
    if (!bitmap)
        return foundation::Error{foundation::ErrorKind::invalidInput,
                                 "JPEG: the image has no pixels"};
    // Checked up front so that the answer is `tooLarge`; libjpeg itself would fail inside
    // `runEncoder`, which answers `corrupt`.
    if (bitmap->width() > JPEG_MAX_DIMENSION || bitmap->height() > JPEG_MAX_DIMENSION)
        return foundation::Error{foundation::ErrorKind::tooLarge,
                                 "JPEG: the picture is wider or taller than "
                                 "the format allows"};
    // NaN is taken as best quality. For example, 0.855 becomes 86, and 0 becomes 1 because
    // libjpeg's scale starts at 1.
    const double clamped = std::isnan(quality) ? 1.0 : std::clamp(quality, 0.0, 1.0);
    const int libjpegQuality = std::max(1, static_cast<int>(std::lround(clamped * 100)));
    JpegWriteSession session;
    // An upright image leaves `exif` empty, so no APP1 marker is written.
    if (image.orientation() != Orientation::up)
        session.exif = detail::exifBlockWithOrientation(image.orientation());
    if (!runEncoder(session, *bitmap, libjpegQuality))
        return foundation::Error{foundation::ErrorKind::corrupt,
                                 std::string("JPEG: ") + session.errors.message};
    return foundation::Data(session.output, session.outputSize);
}

} // namespace graphics
