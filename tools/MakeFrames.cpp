// make_frames: paints the frame screen's twelve frames into the bundle.
//
//   make_frames --bundle <bundle folder>
//
// Everything lands in <bundle>/assets/images as "frame1.png" ... "frame12.png".
// The output depends on nothing but this program: every build paints the same bytes.
#include "platform/foundation/DataFiles.h"
#include "platform/graphics/ImageEncoder.h"
#include "tools/Frames.h"
#include "tools/ToolOptions.h"
#include "tools/ToolRun.h"

#include <cstdio>
#include <filesystem>
#include <string_view>

namespace {

foundation::Result<void> writeFrames(const std::filesystem::path& bundle) {
    const auto images = bundle / "assets" / "images";
    std::error_code error;
    std::filesystem::create_directories(images, error);
    if (error)
        return foundation::Error{images.string() + ": " + error.message()};
    for (const auto& [name, picture] : assets::makeFrames()) {
        auto png = graphics::encodePng(*picture);
        if (!png)
            return foundation::Error{name + ": " + png.error().message};
        if (auto written = foundation::writeAtomically(images / (name + ".png"), png.value());
            !written)
            return written;
    }
    return {};
}

} // namespace

int main(int argc, char** argv) {
    const auto options = ToolOptions::parse(argc, argv, {"--bundle"});
    const auto checked = options ? options.value().require({"--bundle"}) : options.error();
    if (!checked)
        return refuseCommandLine("make_frames", checked.error(), "make_frames --bundle DIR");
    if (auto written = writeFrames(*options.value().value("--bundle")); !written) {
        std::fprintf(stderr, "make_frames: %s\n", written.error().message.c_str());
        return 1;
    }
    return 0;
}
