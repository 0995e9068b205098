//===- tests/editors/ArtCartoonTestSupport.h - The style editor on a phone ===//
//
// The editing screens on the phone (EditingScreensFixture.h) with the style
// editor among them, its console lines captured, and a connection to the
// internet. The store downloads from the build's bucket folder unless a test
// points it elsewhere (`ScopedBucket`).
//
//===----------------------------------------------------------------------===//
#pragma once

#include "ads/AdsNibs.h"
#include "editors/ArtCartoonCell.h"
#include "editors/ArtCartoonScene.h"
#include "editors/ArtCartoonVC.h"
#include "editors/EditorScenes.h"
#include "platform/adsdk/MobileAds.h"
#include "platform/backend/BackendCore.h"
#include "platform/components/progress/ProgressHUD.h"
#include "platform/dispatch/ManualClock.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/Device.h"
#include "platform/net/NetworkMonitor.h"
#include "platform/photos/PermissionPrompt.h"
#include "platform/photos/PhotoLibrary.h"
#include "platform/ui/app/Storyboard.h"
#include "platform/ui/app/Window.h"
#include "platform/ui/controllers/AlertController.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/driver/Driver.h"
#include "tests/ads/AdsTestSupport.h"
#include "tests/editors/EditingScreensFixture.h"
#include "tests/support/ScopedHome.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace artcartoontest {

// An opaque left-to-right ramp from red to blue over a soft vertical wave, so that
// styles, saturation and blends all change it visibly.
inline graphics::ImagePtr photo(int width, int height, double scale = 1) {
    auto bitmap = graphics::Bitmap::make(width, height, graphics::AlphaInfo::noneSkipFirst);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = bitmap->row(y);
        for (int x = 0; x < width; ++x) {
            const double t = width > 1 ? static_cast<double>(x) / (width - 1) : 0;
            const double wave = 0.5 + 0.5 * std::sin(y * 0.08);
            row[4 * x] = static_cast<std::uint8_t>(40 + 200 * t);
            row[4 * x + 1] = static_cast<std::uint8_t>(60 + 120 * wave);
            row[4 * x + 2] = static_cast<std::uint8_t>(230 - 190 * t);
            row[4 * x + 3] = 255;
        }
    }
    return graphics::Image::make(std::move(bitmap), scale);
}

// Points the backend core at a bucket of the test's choosing while it lives.
class ScopedBucket {
public:
    explicit ScopedBucket(const std::string& bucket) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "velmora-bucket-XXXXXX").string();
        m_bundle = ::mkdtemp(pattern.data());
        std::ofstream(m_bundle / "BackendService-Info.json")
            << R"({"project_id": "velmora-test", "storage_bucket": ")" << bucket << "\"}";
        foundation::Bundle::setMainBundleDirectory(m_bundle);
        backend::BackendCore::resetForTesting();
        backend::BackendCore::configure();
        // Named images come from the bundle: the build's stays the one they are read from.
        foundation::Bundle::setMainBundleDirectory(VELMORA_BUNDLE_DIR);
    }
    ~ScopedBucket() {
        backend::BackendCore::resetForTesting();
        backend::BackendCore::configure();
        std::error_code ignored;
        std::filesystem::remove_all(m_bundle, ignored);
    }
    ScopedBucket(const ScopedBucket&) = delete;
    ScopedBucket& operator=(const ScopedBucket&) = delete;

private:
    std::filesystem::path m_bundle;
};

struct ArtCartoonFixture : editorstest::EditingScreensFixture {
    foundation::ConsoleCapture console;

    ArtCartoonFixture() : EditingScreensFixture(editors::artCartoonScenes()) {
        backend::BackendCore::configure();
        net::NetworkMonitor::setAnswerForTesting(
            net::NetworkMonitor::TestAnswer{false, net::NetworkConnection::wifi});
        editors::registerArtCartoonNibs();
        showOnPhone();
    }

    ~ArtCartoonFixture() override {
        // Runs still on their way end before the screens and the clock go.
        waitUntil([] { return false; }, 0.3);
        net::NetworkMonitor::setAnswerForTesting(std::nullopt);
    }

    std::shared_ptr<ArtCartoonVC> openEditor(graphics::ImagePtr picture) {
        auto editor = ui::Storyboard::named("Main")->instantiate<ArtCartoonVC>("ArtCartoonVC");
        editor->imageSeleted = std::move(picture);
        // Unanimated: the screen has appeared, and its first run started, on return.
        navigation->pushViewController(editor, false);
        return editor;
    }

    // The model file of `style` placed in Documents, as if downloaded before.
    void cacheModel(NSTDemoModel style) {
        const auto name = style.rawValue() + ".mlmodel";
        std::filesystem::create_directories(home.folder() / "Documents");
        std::filesystem::copy_file(std::filesystem::path(VELMORA_BUNDLE_DIR) / "bucket" / name,
                                   home.folder() / "Documents" / name);
    }

    void writeDocument(const std::string& name, const std::string& contents) {
        std::filesystem::create_directories(home.folder() / "Documents");
        std::ofstream(home.folder() / "Documents" / name) << contents;
    }

    // The run under way has ended: the overlay is gone and Back is usable again.
    bool runEnded(const ArtCartoonVC& editor) const {
        return !components::ProgressHUD::isVisible() &&
               editor.navigationItem()->leftBarButtonItem()->isEnabled();
    }

    bool waitForRun(const ArtCartoonVC& editor) {
        return waitUntil([&] { return runEnded(editor); });
    }

    bool buttonsEnabled(const ArtCartoonVC& editor) const {
        const auto& item = editor.navigationItem();
        return item->leftBarButtonItem()->isEnabled() && item->rightBarButtonItem()->isEnabled();
    }

    std::shared_ptr<ui::AlertController> alert() const {
        return std::dynamic_pointer_cast<ui::AlertController>(window->topPresentedViewController());
    }

    std::shared_ptr<ui::CollectionView> strip(const ArtCartoonVC& editor) const {
        return editor.collectionView.lock();
    }

    // Taps the strip's item, scrolling it into view first. The tap starts the run
    // at once; the main queue is left for the test to pump.
    bool tapStyle(const ArtCartoonVC& editor, int item) { return tapCell(*strip(editor), item); }

    // Every successful run ends with its time on the console.
    int runsFinished() const {
        int runs = 0;
        for (const auto& line : console.lines())
            runs += line.rfind("Time elapsed for NST process: ", 0) == 0 ? 1 : 0;
        return runs;
    }

    bool printed(const std::string& prefix) const {
        for (const auto& line : console.lines())
            if (line.rfind(prefix, 0) == 0)
                return true;
        return false;
    }
};

} // namespace artcartoontest
