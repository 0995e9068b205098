/*
 * Turns an SVG file into a bitmap-backed image. The bytes are read with a size cap and handed to
 * librsvg as a memory stream, with the file's own path as the base for relative references. The
 * document is then measured by its intrinsic pixel size and drawn through an ImageRenderer at the
 * requested scale. GObject and GError results are owned by unique_ptr deleters, so every early
 * return releases them. Each failure comes back as a foundation::Error whose kind separates a
 * damaged document, one with no size of its own, and a picture too large to allocate.
 */
#include "platform/graphics/SvgImage.h"

#include "platform/foundation/DataFiles.h"
#include "platform/graphics/ImageRenderer.h"

#include <librsvg/rsvg.h>
#include <memory>

namespace graphics {

namespace {

struct GObjectRelease {
    void operator()(gpointer object) const { g_object_unref(object); }
};

// An SVG is a file from the bundle: the largest shipped is a few kilobytes.
constexpr std::size_t maximumSvgBytes = 8u << 20;

struct GErrorRelease {
    void operator()(GError* error) const { g_error_free(error); }
};

std::string describe(GError* error) {
    return error && error->message ? error->message : "unknown";
}

} // namespace

foundation::Result<ImagePtr> renderSvgFile(const std::filesystem::path& path, double scale) {
    // Read through readFile, which refuses a pipe or a device at once; librsvg
    // would wait on them. The file stays the base for references inside it.
    const auto bytes = foundation::readFile(path, maximumSvgBytes);
    if (!bytes)
        return bytes.error().prefixed("SVG: ");
    // bytes is declared before stream and handle, so it is destroyed after both of them.
    const std::unique_ptr<GInputStream, GObjectRelease> stream(g_memory_input_stream_new_from_data(
        bytes.value().data(), static_cast<gssize>(bytes.value().size()), nullptr));
    const std::unique_ptr<GFile, GObjectRelease> base(g_file_new_for_path(path.c_str()));
    GError* rawError = nullptr;
    std::unique_ptr<RsvgHandle, GObjectRelease> handle(rsvg_handle_new_from_stream_sync(
        stream.get(), base.get(), RSVG_HANDLE_FLAGS_NONE, nullptr, &rawError));
    // Owned at once, so the message is freed on every path, including success.
    std::unique_ptr<GError, GErrorRelease> error(rawError);
    if (!handle)
        return foundation::Error{foundation::ErrorKind::corrupt,
                                 "SVG " + path.string() + ": " + describe(error.get())};
    double width = 0, height = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &width, &height) || width <= 0 ||
        height <= 0)
        return foundation::Error{foundation::ErrorKind::unsupported,
                                 "SVG " + path.string() + ": the document has no size of its own"};

    bool rendered = true;
    ImagePtr image =
        ImageRenderer({width, height}, {scale, false}).image([&](GraphicsContext& context) {
            const RsvgRectangle viewport{0, 0, width, height};
            GError* renderError = nullptr;
            rendered =
                rsvg_handle_render_document(handle.get(), context.cairo(), &viewport, &renderError);
            // reset frees any earlier error and keeps the rendering error for the message below.
            error.reset(renderError);
        });
    if (!rendered)
        return foundation::Error{foundation::ErrorKind::corrupt,
                                 "SVG " + path.string() + ": " + describe(error.get())};
    // An image without a bitmap is reported as too large.
    if (!image->bitmap())
        return foundation::Error{foundation::ErrorKind::tooLarge,
                                 "SVG " + path.string() + ": too large"};
    return image;
}

} // namespace graphics
