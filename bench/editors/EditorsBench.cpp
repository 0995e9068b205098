// The editing screens' two costly moments, on the sample photograph:
//  - SliderMove: one slider change on the sketch editor with all four
//    adjustments stored (brightness, contrast, saturation and the textured
//    blend): the adjustments applied to the filtered working copy, the result
//    shown, and the whole screen rendered at scale 2. It must fit one 60 Hz
//    frame, 16 ms.
//  - FrameCompose and FrameComposeAndSave: a 1080 x 1350 picture under the
//    first frame, at the frame's 1080 x 1350 points, and the same followed by
//    the save into the album (encoding and the library's change included).
#include "ads/AdsNibs.h"
#include "album/CustomPhotoAlbum.h"
#include "editors/EditorScenes.h"
#include "editors/FilterImageVC.h"
#include "editors/PictureFrameVC.h"
#include "effects/FilterImageViewModel.h"
#include "effects/ListSketchRefactor.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Home.h"
#include "platform/graphics/BitmapContext.h"
#include "platform/graphics/ImageDecoder.h"
#include "platform/graphics/NamedImage.h"
#include "platform/photos/PhotoLibrary.h"
#include "platform/ui/app/Window.h"
#include "platform/ui/collections/CollectionView.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controls/Slider.h"
#include "platform/ui/driver/Driver.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <unistd.h>

namespace {

graphics::ImagePtr samplePhoto(int width, int height) {
    const auto decoded = graphics::decodeImageFile(std::filesystem::path(VELMORA_SOURCE_DIR) /
                                                   "samples/chelsea.png");
    if (!decoded)
        return nullptr;
    auto canvas = graphics::BitmapContext::make(width, height, graphics::AlphaInfo::noneSkipFirst);
    canvas->context().drawImage(*decoded.value(), graphics::Rect::make(0, 0, width, height));
    return canvas->makeImage();
}

// A fresh home, the build's bundle, a phone screen at scale 2 and the editors'
// interface files, once for the run.
void setUpOnce() {
    static const bool done = [] {
        const auto home = std::filesystem::temp_directory_path() /
                          ("velmora-editors-bench-" + std::to_string(getpid()));
        foundation::setHomeDirectory(home);
        foundation::Bundle::setMainBundleDirectory(VELMORA_BUNDLE_DIR);
        foundation::Device::setMainScreen({390, 844, 2});
        photos::PhotoLibrary::setAuthorizationStatus(photos::AuthorizationStatus::authorized);
        registerAdsNibs();
        registerEditorNibs();
        ui::Storyboard::registerStoryboard("Main", "FilterImageVC", editorScenes());
        ListSketchRefactor::shared().loadFilters();
        return true;
    }();
    (void)done;
}

Property value(std::string name, float number) {
    return Property{.propertyName = std::move(name), .valueFloat = number};
}

// The three steps of a slider move; 0: all of them, 1: applying the adjustments
// only, 2: rendering the screen only.
void BM_SliderMove(benchmark::State& state) {
    const auto part = state.range(0);
    setUpOnce();
    auto window = std::make_shared<ui::Window>(graphics::Rect::make(0, 0, 390, 844));
    window->setSafeAreaInsets({47, 0, 34, 0});
    window->makeKeyAndVisible();
    auto editor = ui::Storyboard::named("Main")->instantiate<FilterImageVC>("FilterImageVC");
    editor->imageSeleted = samplePhoto(1200, 900);
    window->setRootViewController(ui::NavigationController::withRoot(editor));
    auto& model = *editor->filterImaveViewModel;
    model.selectedFilterDataModel = model.listFilterDataModel.at(1);
    model.applySelectedFilter();
    model.currentTextureImageName = "texture_cream_paper";
    model.customizableFilterData_toCustom = {
        {"BrightnessAdjustment", {"BrightnessAdjustment", {value("brightness", 0.1f)}}},
        {"SaturationAdjustment", {"SaturationAdjustment", {value("saturation", 0.7f)}}},
        {"DissolveBlend",
         {"DissolveBlend",
          {value("mix", 0.3f),
           Property{.propertyName = "texture_image_name", .valueString = "texture_cream_paper"}}}}};
    editor->toggleAdjustmentBoard();
    ui::Driver driver(window);
    dispatch::RunLoop::main().runUntilIdle();
    auto contrast = editor->contrastSlider.lock();
    double level = 1;
    for (auto _ : state) {
        level = level > 1.5 ? 0.8 : level + 0.05;
        contrast->setValue(level);
        if (part != 2) {
            editor->applyAdjustment(*contrast, "ContrastAdjustment", "contrast");
            dispatch::RunLoop::main().runUntilIdle();
        }
        if (part != 1)
            benchmark::DoNotOptimize(driver.screenshot());
    }
    state.counters["working copy px"] =
        model.filteredImage ? model.filteredImage->pixelSize().width : 0;
    window->setRootViewController(nullptr);
}
BENCHMARK(BM_SliderMove)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FrameCompose(benchmark::State& state) {
    setUpOnce();
    const auto picture = samplePhoto(1080, 1350);
    const auto frame = graphics::namedImage("frame1", 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(PictureFrameVC::compose(*picture, *frame));
}
BENCHMARK(BM_FrameCompose)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FrameComposeAndSave(benchmark::State& state) {
    setUpOnce();
    const auto picture = samplePhoto(1080, 1350);
    const auto frame = graphics::namedImage("frame1", 1);
    for (auto _ : state) {
        std::atomic<int> saved{-1};
        CustomPhotoAlbum::shared().save(PictureFrameVC::compose(*picture, *frame),
                                        [&](bool ok) { saved = ok; });
        dispatch::RunLoop::main().runUntil([&] { return saved >= 0; }, 60);
        if (saved != 1) {
            state.SkipWithError("the album did not take the picture");
            break;
        }
    }
}
BENCHMARK(BM_FrameComposeAndSave)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
