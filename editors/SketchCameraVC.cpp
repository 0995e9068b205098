//===- editors/SketchCameraVC.cpp - The live sketch camera ------------------===//

#include "editors/SketchCameraVC.h"

#include "album/CustomPhotoAlbum.h"
#include "album/ImageSlideShowVC.h"
#include "common/AlertController.h"
#include "common/HouseStyle.h"
#include "editors/SketchCameraCell.h"
#include "effects/ImageAssets.h"
#include "effects/ListSketchRefactor.h"
#include "platform/components/progress/ProgressHUD.h"
#include "platform/dispatch/Queue.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/SelfPointers.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/ImageDecoder.h"
#include "platform/graphics/NamedImage.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/app/Nib.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/VisualEffectView.h"

#include <cctype>
#include <filesystem>
#include <system_error>

using foundation::strongSelf;
using foundation::weakSelf;

namespace {

constexpr const char* cellIdentifier = "SketchCameraCell";
constexpr const char* captureFileName = "temporaryImage.png";
constexpr double stripHeight = housestyle::thumbnailSide;
// Height of the row under the strip; the capture button, the last-capture thumbnail and the camera
// switch are each centred vertically in it.
constexpr double controlsHeight = 96;
constexpr double panelPadding = 8;
constexpr double captureSide = 72;
constexpr double thumbnailSide = 56;
constexpr double buttonSide = 44;
constexpr double margin = housestyle::margin;

// Returns the shared filter list, or an empty one while it has none, so counting and indexing
// never dereference null.
const std::vector<FilterDataModelPtr>& catalogue() {
    static const std::vector<FilterDataModelPtr> none;
    const auto& filters = ListSketchRefactor::shared().filters;
    return filters ? *filters : none;
}

// A reason as a sentence of its own: capital first letter, full stop.
std::string sentence(std::string reason) {
    if (!reason.empty())
        reason.front() =
            static_cast<char>(std::toupper(static_cast<unsigned char>(reason.front())));
    if (!reason.empty() && reason.back() != '.')
        reason += '.';
    return reason;
}

// True when any of the three stages is set; didTakePhoto then lets the filter's own chain write
// the capture.
bool hasStoredStage(const FilterDataModel& filter) {
    return filter.operationBeforeBlend || filter.operationBlend || filter.operationAfterBlend;
}

std::shared_ptr<ui::Button> iconButton(graphics::ImagePtr image, std::string identifier) {
    auto button = std::make_shared<ui::Button>(ui::ButtonType::custom);
    button->setImage(std::move(image));
    button->setAccessibilityIdentifier(std::move(identifier));
    return button;
}

// The scene's view tree; outlets are connected here, the frames are set by
// the controller's layout.
std::shared_ptr<ui::View> buildView(ui::ViewController& controller) {
    // The cast holds because sketchCameraScene pairs this builder with a factory that makes a
    // SketchCameraVC.
    auto& screen = static_cast<SketchCameraVC&>(controller);
    auto root = std::make_shared<ui::View>(ui::Screen::main().bounds());
    root->setBackgroundColor(graphics::Color::black());

    auto preview = std::make_shared<SketchCameraRenderView>();
    root->addSubview(preview);
    screen.renderView = preview;
    screen.connectOutlet("renderView", preview);

    auto panel = std::make_shared<ui::View>();
    panel->setBackgroundColor(graphics::Color::white());
    panel->setAccessibilityIdentifier("SketchCamera.Panel");
    root->addSubview(panel);

    auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
    layout->scrollDirection = ui::ScrollDirection::horizontal;
    auto strip = std::make_shared<ui::CollectionView>(graphics::Rect{}, layout);
    strip->setBackgroundColor(std::nullopt);
    panel->addSubview(strip);
    screen.collectionView = strip;
    screen.connectOutlet("collectionView", strip);

    const std::weak_ptr<const void> owner = controller.weak_from_this();
    auto* vc = &screen;
    const double scale = ui::Screen::main().scale();
    // The shutter people know: a black ring around a black disc.
    auto capture =
        iconButton(graphics::namedImage("SketchCamera.Capture", scale), "SketchCamera.Capture");
    capture->addTarget(owner, ui::touchUpInside,
                       [vc](ui::Control&, const ui::Event*) { vc->didTakePhoto(); });
    panel->addSubview(capture);
    screen.connectOutlet("captureButton", capture);

    auto result = std::make_shared<ui::Control>();
    // Hidden until showCapturedPhoto has a capture to show.
    result->setHidden(true);
    result->setClipsToBounds(true);
    result->layer().setCornerRadius(8);
    result->layer().setBorderWidth(1);
    result->layer().setBorderColor(housestyle::secondaryInk());
    result->setAccessibilityIdentifier("SketchCamera.LastCapture");
    result->addTarget(owner, ui::touchUpInside,
                      [vc](ui::Control&, const ui::Event*) { vc->didClickResultImage(); });
    auto resultImage = std::make_shared<ui::ImageView>();
    resultImage->setContentMode(ui::ContentMode::scaleAspectFill);
    resultImage->setAutoresizingMask(ui::flexibleWidth | ui::flexibleHeight);
    // The image view ignores touches, so taps reach the control beneath it.
    resultImage->setUserInteractionEnabled(false);
    result->addSubview(resultImage);
    panel->addSubview(result);
    screen.resultView = result;
    screen.resuttImageView = resultImage;
    screen.connectOutlet("resultView", result);
    screen.connectOutlet("resuttImageView", resultImage);

    // A camera body with two turning arrows inside.
    auto switchCamera = iconButton(graphics::namedImage("SketchCamera.SwitchCamera", scale),
                                   "SketchCamera.SwitchCamera");
    switchCamera->addTarget(owner, ui::touchUpInside,
                            [vc](ui::Control&, const ui::Event*) { vc->didSwicthCamera(); });
    panel->addSubview(switchCamera);
    screen.connectOutlet("switchCameraButton", switchCamera);

    auto close = iconButton(graphics::namedImage("General.Close", ui::Screen::main().scale()),
                            "SketchCamera.Close");
    close->setBackgroundColor(graphics::Color::white().withAlpha(0.92));
    close->layer().setCornerRadius(buttonSide / 2);
    close->addTarget(owner, ui::touchUpInside,
                     [vc](ui::Control&, const ui::Event*) { vc->didClickClose(); });
    // Added to the root rather than the panel, so it floats over the preview's top-left corner;
    // its frame uses the safe-area top inset.
    root->addSubview(close);
    screen.connectOutlet("closeButton", close);
    return root;
}

} // namespace

void SketchCameraVC::viewDidLoad() {
    ViewController::viewDidLoad();
    if (const auto strip = collectionView.lock()) {
        strip->registerNib(ui::Nib::named(cellIdentifier), cellIdentifier);
        const auto me = strongSelf(this);
        // Aliasing pointers: they point at the screen's data-source and delegate bases while
        // sharing the screen's own ownership.
        strip->setDataSource(std::shared_ptr<ui::CollectionViewDataSource>(me, me.get()));
        strip->setDelegate(std::shared_ptr<ui::CollectionViewDelegate>(me, me.get()));
    }
    const auto weak = weakSelf(this);
    // Camera setup is deferred to a later main-queue turn. selectFirstFilter runs first, so
    // setupCamera finds `indexRowSelected` set and films through that filter.
    dispatch::mainQueue().async([weak] {
        if (const auto screen = weak.lock())
            screen->setupCamera();
    });
    selectFirstFilter();
}

void SketchCameraVC::viewDidLayoutSubviews() {
    const auto root = view();
    const auto bounds = root->bounds();
    const auto insets = root->safeAreaInsets();
    // Example with a 34-point bottom inset: the panel is 8 + stripHeight + 96 + 34 points tall,
    // and the preview fills everything above it.
    const double panelHeight = panelPadding + stripHeight + controlsHeight + insets.bottom;
    if (const auto preview = renderView.lock())
        preview->setFrame(
            graphics::Rect::make(0, 0, bounds.width(), bounds.height() - panelHeight));
    const auto strip = collectionView.lock();
    if (!strip)
        return;
    // The panel is found as the strip's superview, which is how buildView placed it.
    const auto panel = strip->superview();
    panel->setFrame(
        graphics::Rect::make(0, bounds.height() - panelHeight, bounds.width(), panelHeight));
    strip->setFrame(graphics::Rect::make(0, panelPadding, bounds.width(), stripHeight));
    const double controlsTop = panelPadding + stripHeight;
    // Inside the 96-point row, the capture button sits 12 points down, the last-capture thumbnail
    // 20 and the switch 26; each offset is (96 - side) / 2.
    if (const auto capture = outlet("captureButton"))
        capture->setFrame(graphics::Rect::make((bounds.width() - captureSide) / 2,
                                               controlsTop + (controlsHeight - captureSide) / 2,
                                               captureSide, captureSide));
    if (const auto result = resultView.lock()) {
        result->setFrame(graphics::Rect::make(margin,
                                              controlsTop + (controlsHeight - thumbnailSide) / 2,
                                              thumbnailSide, thumbnailSide));
        if (const auto image = resuttImageView.lock())
            image->setFrame(result->bounds());
    }
    if (const auto switchCamera = outlet("switchCameraButton"))
        switchCamera->setFrame(graphics::Rect::make(bounds.width() - margin - buttonSide,
                                                    controlsTop + (controlsHeight - buttonSide) / 2,
                                                    buttonSide, buttonSide));
    if (const auto close = outlet("closeButton"))
        close->setFrame(
            graphics::Rect::make(margin, insets.top + panelPadding, buttonSide, buttonSide));
    // This label exists only after setupCamera has failed.
    if (const auto message = outlet("noCameraMessage"))
        message->setFrame(graphics::Rect::make(margin, bounds.height() / 2 - 60,
                                               bounds.width() - 2 * margin, 40));
}

void SketchCameraVC::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    // Re-applies the marked filter on a return, since disappearing stopped the camera and dropped
    // the chain. While the camera is not made yet, as before setupCamera has run, this is skipped.
    if (indexRowSelected && camera)
        changeFilter(*indexRowSelected);
}

void SketchCameraVC::viewWillDisappear(bool animated) {
    ViewController::viewWillDisappear(animated);
    stopCamera();
}

void SketchCameraVC::viewDidDisappear(bool animated) {
    ViewController::viewDidDisappear(animated);
    // stopCamera clears `currentFilterDataModel`, so this second call only repeats the camera's
    // stop and target removal.
    stopCamera();
}

void SketchCameraVC::setupCamera() {
    // Made for the back camera. Mirroring is set on this camera and on every camera a switch
    // makes.
    auto made = filters::Camera::make(filters::CapturePreset::preset1280x720,
                                      filters::CameraPosition::back, true);
    // A failed camera leaves `camera` null, and every later path checks it before use.
    if (!made) {
        foundation::consolePrint("Could not initialize rendering pipeline: " +
                                 made.error().message);
        // Without a camera the screen still closes; it says why it stays dark.
        auto message = std::make_shared<ui::Label>("No camera is available.");
        message->setFont(graphics::Font::system(17, graphics::FontWeight::semibold));
        message->setTextColor(graphics::Color::white());
        message->setTextAlignment(graphics::TextAlignment::center);
        message->setAccessibilityIdentifier("SketchCamera.NoCamera");
        view()->addSubview(message);
        connectOutlet("noCameraMessage", message);
        view()->setNeedsLayout();
        return;
    }
    camera = made.value();
    camera->setHorizontallyMirrorFrontFacingCamera(true);
    // The preview films through the look the strip marks.
    const auto& filters = catalogue();
    // An unset or out-of-range selection keeps whatever model was there. Otherwise the same rule
    // as changeFilter applies: only a filter with defaultFilters becomes the model.
    if (indexRowSelected && static_cast<std::size_t>(indexRowSelected->item) < filters.size()) {
        const auto& filter = filters[static_cast<std::size_t>(indexRowSelected->item)];
        currentFilterDataModel = filter->defaultFilters ? filter : nullptr;
    }
    runPreview();
}

void SketchCameraVC::selectFirstFilter() {
    const auto strip = collectionView.lock();
    // With an empty catalogue nothing is selected, so viewWillAppear and setupCamera apply no
    // filter.
    if (!strip || catalogue().empty())
        return;
    const ui::IndexPath first{0, 0};
    strip->selectItem(first, false, ui::CollectionViewScrollPosition::left);
    indexRowSelected = first;
}

int SketchCameraVC::numberOfItems(ui::CollectionView&, int) {
    return static_cast<int>(catalogue().size());
}

std::shared_ptr<ui::CollectionViewCell> SketchCameraVC::cellForItem(ui::CollectionView& strip,
                                                                    ui::IndexPath indexPath) {
    // at() throws for an item past the catalogue; numberOfItems keeps the strip within it.
    const auto& filter = catalogue().at(static_cast<std::size_t>(indexPath.item));
    auto cell = strip.dequeueReusableCell<SketchCameraCell>(cellIdentifier, indexPath);
    if (!cell)
        return nullptr;
    cell->indexPath = indexPath;
    auto thumbnail = effects::imageAsset(filter->templateImageName);
    // A filter without its own thumbnail shows the "Original" asset.
    if (!thumbnail)
        thumbnail = effects::imageAsset("Original");
    if (const auto image = cell->imageView.lock())
        image->setImage(thumbnail);
    // Reused cells get their mark set afresh either way, so a mark never carries over to another
    // filter.
    const bool marked = indexRowSelected == indexPath;
    ui::animate(0.5, [&] {
        if (marked)
            cell->setSelectedBorder();
        else
            cell->clearSelectedBorder();
    });
    return cell;
}

void SketchCameraVC::didSelectItem(ui::CollectionView& strip, ui::IndexPath indexPath) {
    strip.scrollToItem(indexPath, ui::CollectionViewScrollPosition::centeredHorizontally, true);
    // Marks the tapped cell directly, and didDeselectItem unmarks the previous one; cellForItem
    // covers cells scrolled back into view.
    if (const auto cell = std::dynamic_pointer_cast<SketchCameraCell>(strip.cellForItem(indexPath)))
        ui::animate(0.5, [&] { cell->setSelectedBorder(); });
    // While a change runs, a tap only scrolls and marks the cell; `indexRowSelected` and the
    // preview stay on the filter being applied.
    if (!isChangingFilter) {
        isChangingFilter = true;
        changeFilter(indexPath);
    }
}

void SketchCameraVC::didDeselectItem(ui::CollectionView& strip, ui::IndexPath indexPath) {
    if (const auto cell = std::dynamic_pointer_cast<SketchCameraCell>(strip.cellForItem(indexPath)))
        ui::animate(0.5, [&] { cell->clearSelectedBorder(); });
}

void SketchCameraVC::changeFilter(ui::IndexPath indexPath) {
    const auto& filters = catalogue();
    // An index outside the catalogue clears the flag, so the next tap can start a change.
    if (indexPath.item < 0 || static_cast<std::size_t>(indexPath.item) >= filters.size()) {
        isChangingFilter = false;
        return;
    }
    const auto filter = filters[static_cast<std::size_t>(indexPath.item)];
    indexRowSelected = indexPath;

    const auto preview = renderView.lock();
    if (preview) {
        const auto style = traitCollection().userInterfaceStyle == ui::UserInterfaceStyle::dark
                               ? ui::BlurStyle::dark
                               : ui::BlurStyle::light;
        auto blur = std::make_shared<ui::VisualEffectView>(style, preview->bounds());
        blur->setAutoresizingMask(ui::flexibleWidth | ui::flexibleHeight);
        // The delayed block below finds the overlay again by this tag.
        blur->setTag(blurOverlayTag);
        blur->setAlpha(0);
        // Index 0 puts the overlay under any other subview of the preview.
        preview->insertSubview(blur, 0);
        // The blur fades in over the change duration while the old chain is torn down below.
        ui::animate(ChangeFilterAnimationDuration, 0, {ui::AnimationCurve::easeOut},
                    [&] { blur->setAlpha(1); });
    }

    if (currentFilterDataModel)
        currentFilterDataModel->removeAllTargets();
    // A filter without defaultFilters leaves the model null, which runPreview and didTakePhoto
    // treat as the unfiltered path.
    currentFilterDataModel = filter->defaultFilters ? filter : nullptr;
    if (camera) {
        // Stopped and detached, so the old chain gets no frames while the blur covers the switch.
        camera->stopCapture();
        camera->removeAllTargets();
    }

    // A strong pointer: the delayed block keeps the screen alive until it runs, so
    // `isChangingFilter` gets cleared even if the screen is closed meanwhile.
    const auto screen = strongSelf(this);
    dispatch::mainQueue().asyncAfter(ChangeFilterAnimationDuration, [screen, filter] {
        const auto preview = screen->renderView.lock();
        if (screen->camera && preview)
            filter->apply(screen->camera, preview->frames());
        if (preview) {
            // Walks every subview, since only the tag tells the overlay apart from the other views
            // the preview holds.
            for (const auto& subview : preview->subviews()) {
                if (subview->tag() != blurOverlayTag)
                    continue;
                const std::weak_ptr<ui::View> blur = subview;
                // Each tagged overlay fades out over the same duration and is removed only if its
                // fade finished.
                ui::animate(
                    ChangeFilterAnimationDuration, 0, {ui::AnimationCurve::easeIn},
                    [&] { subview->setAlpha(0); },
                    [blur](bool finished) {
                        if (const auto view = blur.lock(); view && finished)
                            view->removeFromSuperview();
                    });
            }
        }
        // Cleared last, after the new chain and the fade have been started.
        screen->isChangingFilter = false;
    });
}

void SketchCameraVC::stopCamera() {
    // Undoes both kinds of chain: the filter's targets and the camera's own.
    if (currentFilterDataModel)
        currentFilterDataModel->removeAllTargets();
    currentFilterDataModel = nullptr;
    if (camera) {
        camera->stopCapture();
        camera->removeAllTargets();
    }
}

void SketchCameraVC::runPreview() {
    const auto preview = renderView.lock();
    // A change in progress starts the camera itself once its chain is built.
    if (!camera || !preview || isChangingFilter)
        return;
    // With a model, its chain is rebuilt from scratch; without one, the camera feeds the preview
    // directly and is started here.
    if (currentFilterDataModel) {
        currentFilterDataModel->removeAllTargets();
        currentFilterDataModel->apply(camera, preview->frames());
    } else {
        filters::connect(camera, preview->frames());
        camera->startCapture();
    }
}

void SketchCameraVC::didTakePhoto() {
    const auto documents = foundation::FileManager::defaultManager().documentsDirectory(true);
    // Without a documents folder, the failure shows on the overlay for 2 seconds.
    if (!documents) {
        components::ProgressHUD::show("Failed to take photo!");
        dispatch::mainQueue().asyncAfter(2.0, [] { components::ProgressHUD::dismiss(); });
        return;
    }
    // The same fixed file is used each time, so each capture replaces the last.
    const auto file = *documents / captureFileName;
    // The previous capture must never pass for this one when no frame arrives in time.
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    const auto url = foundation::Url::fileURL(file);
    // A filter with a stored stage writes the capture through its own chain. Otherwise a PNG
    // output is connected to the camera as a further target beside the preview.
    if (currentFilterDataModel && hasStoredStage(*currentFilterDataModel)) {
        currentFilterDataModel->captureNextFrame(url);
    } else if (camera) {
        // Unfiltered preview, or a filter whose chain is the camera itself.
        auto output = std::make_shared<filters::PictureOutput>();
        output->saveNextFrameToURL(url, filters::PictureFileFormat::png);
        filters::connect(camera, output);
    }
    const auto weak = weakSelf(this);
    // The file is looked for after the change duration; a frame that has not arrived by then
    // leaves no result.
    dispatch::mainQueue().asyncAfter(ChangeFilterAnimationDuration, [weak, url] {
        if (const auto screen = weak.lock())
            screen->showCapturedPhoto(url);
    });
}

void SketchCameraVC::showCapturedPhoto(const foundation::Url& url) {
    std::error_code error;
    // A missing or unreadable file ends here silently.
    if (!std::filesystem::exists(url.filePath(), error))
        return;
    auto image = graphics::decodeImageFile(url.filePath());
    if (!image)
        return;
    // The capture is saved to the album with only a console note; the thumbnail below shows it
    // whatever the album answers.
    CustomPhotoAlbum::shared().save(image.value(), [](bool saved) {
        if (saved)
            foundation::consolePrint("** Image was saved");
    });
    if (const auto result = resultView.lock())
        result->setHidden(false);
    if (const auto shown = resuttImageView.lock())
        shown->setImage(image.value());
}

void SketchCameraVC::didClickResultImage() {
    const auto board = storyboard();
    if (!board)
        return;
    const auto viewer = board->instantiateViewController("ImageSlideShowVC");
    if (!viewer)
        return;
    // The viewer opens on the picture the thumbnail shows, or on none when the image view is gone.
    const auto shown = resuttImageView.lock();
    if (const auto slideShow = std::dynamic_pointer_cast<ImageSlideShowVC>(viewer))
        slideShow->imageSelected = shown ? shown->image() : nullptr;
    present(viewer, true);
}

void SketchCameraVC::didSwicthCamera() {
    const auto flipped = [](filters::CameraPosition position) {
        return position == filters::CameraPosition::back ? filters::CameraPosition::front
                                                         : filters::CameraPosition::back;
    };
    // The running camera is stopped and detached before its replacement is made.
    if (camera) {
        camera->stopCapture();
        camera->removeAllTargets();
    }
    currentCamera = flipped(currentCamera);
    auto made = filters::Camera::make(filters::CapturePreset::preset1280x720, currentCamera, true);
    if (!made) {
        foundation::consolePrint("Error switching camera : " + made.error().message);
        // Keep filming with the camera that was running, and say why nothing changed.
        currentCamera = flipped(currentCamera);
        runPreview();
        AlertController::showAlert("Camera unavailable", sentence(made.error().message));
        return;
    }
    camera = made.value();
    camera->setHorizontallyMirrorFrontFacingCamera(true);
    const auto weak = weakSelf(this);
    // On success the preview is rebuilt on a later main-queue turn; runPreview rewires the current
    // model, if any, onto the new camera.
    dispatch::mainQueue().async([weak] {
        if (const auto screen = weak.lock())
            screen->runPreview();
    });
}

void SketchCameraVC::didClickClose() {
    // Ignored while a filter change runs; the delayed block in changeFilter clears the flag.
    if (isChangingFilter)
        return;
    // Cleared so that viewWillAppear does not re-apply a filter if this screen appears again.
    indexRowSelected.reset();
    adInterstitial->currentViewController = shared_from_this();
    // One closure serves both dismissal and failure, so the screen leaves whether or not an ad
    // shows; the closure holds the screen until it runs.
    const auto leave = [screen = strongSelf(this)] {
        dispatch::mainQueue().async([screen] {
            // Asked of the presenter, so an ad still closing above the screen goes with it
            // instead of being what the dismissal takes away.
            if (const auto presenter = screen->presentingViewController())
                presenter->dismiss(true);
            else
                screen->dismiss(true);
        });
    };
    adInterstitial->onDismiss = leave;
    adInterstitial->onFailed = leave;
    adInterstitial->showAds();
}

ui::Storyboard::Scene editors::sketchCameraScene() {
    return {[](ui::Storyboard&) {
                auto screen = std::make_shared<SketchCameraVC>();
                screen->setModalPresentationStyle(ui::ModalPresentationStyle::overFullScreen);
                return std::static_pointer_cast<ui::ViewController>(screen);
            },
            buildView};
}
