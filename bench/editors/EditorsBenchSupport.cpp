/*
 * Sets up the editors' benchmark environment once per process and draws the sample photograph at
 * any size. The home directory's name carries the process id, and the benchmark main removes that
 * same directory at exit.
 */
#include "EditorsBenchSupport.h"

#include "ads/AdsNibs.h"
#include "editors/EditorScenes.h"
#include "effects/ListSketchRefactor.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Home.h"
#include "platform/graphics/BitmapContext.h"
#include "platform/graphics/ImageDecoder.h"
#include "platform/photos/PhotoLibrary.h"
#include "platform/ui/app/Storyboard.h"

#include <string>
#include <unistd.h>

std::filesystem::path editorsBenchHome() {
    // Gives the same path on every call within one process, which is how main finds the home that
    // setUpEditorsBench set.
    return std::filesystem::temp_directory_path() /
           ("velmora-editors-bench-" + std::to_string(getpid()));
}

void setUpEditorsBench() {
    // The static is initialised only once, so later calls return at once without repeating the
    // set-up.
    static const bool done = [] {
        foundation::setHomeDirectory(editorsBenchHome());
        foundation::Bundle::setMainBundleDirectory(VELMORA_BUNDLE_DIR);
        foundation::Device::setMainScreen({390, 844, 2});
        photos::PhotoLibrary::setAuthorizationStatus(photos::AuthorizationStatus::authorized);
        ads::registerAdsNibs();
        editors::registerEditorNibs();
        ui::Storyboard::registerStoryboard("Main", "FilterImageVC", editors::editorScenes());
        ListSketchRefactor::shared().loadFilters();
        return true;
    }();
    (void)done;
}

graphics::ImagePtr sampleBenchPhoto(int width, int height) {
    const auto decoded = graphics::decodeImageFile(std::filesystem::path(VELMORA_SOURCE_DIR) /
                                                   "samples/chelsea.png");
    if (!decoded)
        return nullptr;
    auto canvas = graphics::BitmapContext::make(width, height, graphics::AlphaInfo::noneSkipFirst);
    // The photograph is stretched to fill width by height, so its aspect ratio is not kept.
    canvas->context().drawImage(*decoded.value(), graphics::Rect::make(0, 0, width, height));
    return canvas->makeImage();
}
