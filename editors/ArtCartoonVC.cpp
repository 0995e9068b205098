/*
 * Runs the painting-style editor screen. It fits the handed-over photo to the screen width, styles
 * it with a model fetched from the model store, and shows the result through a saturation preset
 * and a blend with the photo. A run goes from a user-interactive global queue to the store's
 * callback, predicts there, and comes back to the main queue. There, handleStyleTransferResult
 * keeps the styled picture in imageAddedFilter and calls applyAdjustments. Every failure goes
 * through showProcessingError, which drops the overlay and re-enables the bar buttons. Saving is
 * debounced, then re-runs the style on the full photo in tiles off the main thread before writing
 * to the album.
 */
#include "editors/ArtCartoonVC.h"

#include "album/CustomPhotoAlbum.h"
#include "common/AlertController.h"
#include "common/BarItems.h"
#include "common/ImageHelpers.h"
#include "common/NavigationBarButtons.h"
#include "common/NumberFormatting.h"
#include "editors/ArtCartoonCell.h"
#include "editors/FilterImageVC.h"
#include "editors/PictureFrameVC.h"
#include "editors/ResultImageVC.h"
#include "effects/FirebaseStorageManager.h"
#include "effects/StyleModelProviders.h"
#include "effects/TiledStylePrediction.h"
#include "platform/components/progress/ProgressHUD.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/Queue.h"
#include "platform/dispatch/Timer.h"
#include "platform/filters/Blends.h"
#include "platform/filters/ColorAdjustments.h"
#include "platform/filters/FilterImage.h"
#include "platform/filters/PictureInput.h"
#include "platform/filters/PictureOutput.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SelfPointers.h"
#include "platform/graphics/ImageRenderer.h"
#include "platform/graphics/NamedImage.h"
#include "platform/ui/app/Nib.h"
#include "platform/ui/app/Storyboard.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controls/BarButtonItem.h"
#include "platform/ui/gestures/LongPressGestureRecognizer.h"

using foundation::weakSelf;

namespace {

// One alert's text. Both members point at string literals, so the struct owns nothing.
struct ProcessingAlert {
    const char* title;
    const char* message;
};

// The network case breaks out to the fallback return. That fallback also catches any value outside
// the three enumerators, so every input gets text.
ProcessingAlert alertFor(ArtCartoonVC::ProcessingError kind) {
    switch (kind) {
    case ArtCartoonVC::ProcessingError::download:
        return {"Download Error", "Failed to Download Filter"};
    case ArtCartoonVC::ProcessingError::generation:
        return {"Implement Error", "Failed to Generate Filtered Image"};
    case ArtCartoonVC::ProcessingError::network:
        break;
    }
    return {"Network Error", "Failed to Connect with the Internet"};
}

// Folds the provider errors into three alerts. Both download failures, plain and timed out, map to
// download, and no connection maps to network. A failed model creation, Unknown, and any
// out-of-range value fall through to generation.
ArtCartoonVC::ProcessingError alertKindFor(ModelProviderError error) {
    switch (error) {
    case ModelProviderError::FailedToDownloadMLModle:
    case ModelProviderError::FailedToDownloadMLModle_TimeOut:
        return ArtCartoonVC::ProcessingError::download;
    case ModelProviderError::FailedToDownloadMLModle_NoInternetConnection:
        return ArtCartoonVC::ProcessingError::network;
    case ModelProviderError::FailedToCreate_MLMoldelc_Or_MLModel:
    case ModelProviderError::Unknown:
        break;
    }
    return ArtCartoonVC::ProcessingError::generation;
}

// Each screen's own pixel density: the icons are drawn for the main screen.
graphics::ImagePtr icon(std::string_view name) {
    return graphics::namedImage(name, foundation::Device::mainScreen().scale);
}

} // namespace

// The strip's lines stand 3 points apart.
ArtCartoonVC::ArtCartoonVC()
    : ThumbnailStripDelegate(3), adInterstitial(AdsInterstitial::shared()),
      m_selectedNSTModel(std::make_shared<std::atomic<NSTDemoModel>>(NSTDemoModel::artFilter1)) {
}

// --- Life cycle ---

void ArtCartoonVC::viewDidLoad() {
    ViewController::viewDidLoad();
    buildNavigationItems();

    // The photo is prepared only when the opener set imageSeleted. Otherwise imageOriginal stays
    // null, and the first run ends with the generation alert.
    if (imageSeleted) {
        // The styles and the blend with the photo work on opaque pictures.
        imageSeleted = common::flattenedOntoWhite(imageSeleted);
        // imageOriginal must be set before fitImageToScreen, which reads it. Afterwards
        // imageSeleted holds the fitted copy, while imageOriginal keeps full resolution for runs
        // and saves.
        imageOriginal = imageSeleted;
        fitImageToScreen();
        if (auto picture = editImageView.lock())
            picture->setImage(imageSeleted);
    }

    // The slider and gesture closures hold the screen only weakly, so controls inside its own view
    // tree cannot keep it alive.
    auto self = weakSelf(this);
    if (auto slider = blendSlider.lock())
        slider->addAction(ui::valueChanged, [self](ui::Control& sender, const ui::Event* event) {
            if (auto screen = self.lock())
                screen->onBlendSliderChangedWithSlider(static_cast<ui::Slider&>(sender), event);
        });

    if (auto picture = editImageView.lock()) {
        auto press = std::make_shared<ui::LongPressGestureRecognizer>();
        // A half-second hold is required before the photo shows, so ordinary taps on the picture
        // do not flash it.
        press->setMinimumPressDuration(0.5);
        press->addAction([self](ui::GestureRecognizer& gesture) {
            if (auto screen = self.lock())
                screen->longPressFilterImageWithGuesture(gesture);
        });
        picture->addGestureRecognizer(press);
    }

    // cellForItem dequeues with the same cellIdentifier, so the two must stay equal.
    if (auto strip = collectionView.lock())
        strip->registerNib(ui::Nib::named(ArtCartoonCell::nibName), cellIdentifier);
}

// Back goes on the left. On the right come SAVE, add-frame (48 x 22) and Mix (22 x 22), in that
// array order.
void ArtCartoonVC::buildNavigationItems() {
    housestyle::setTitleView(*this, " Cartoon Effects");
    navigationItem()->setLeftBarButtonItem(housestyle::makeBackItem(
        "ArtCartoonVC.back", foundation::weakly(this, &ArtCartoonVC::didClickBack)));

    auto save = housestyle::makeSaveItem(foundation::weakly(this, &ArtCartoonVC::didClickSave));
    auto addFrame = housestyle::makeIconButton(
        "General.AddFrame", 48, 22, foundation::weakly(this, &ArtCartoonVC::showPictureFrameVC));
    addFrame->setAccessibilityIdentifier("ArtCartoonVC.addFrame");
    auto mix = housestyle::makeIconButton("General.Mix", 22, 22,
                                          foundation::weakly(this, &ArtCartoonVC::didClickMix));
    mix->setAccessibilityIdentifier("ArtCartoonVC.mix");
    navigationItem()->setRightBarButtonItems(
        {save, housestyle::barItem(addFrame), housestyle::barItem(mix)});
}

// Scales the longer side down to the screen width in points and keeps the aspect ratio.
void ArtCartoonVC::fitImageToScreen() {
    const double screenWidth = foundation::Device::mainScreen().widthPoints;
    const auto size = imageOriginal->size();
    const double longer = size.height >= size.width ? size.height : size.width;
    // A photo that already fits is kept as it is and never enlarged.
    if (longer <= screenWidth) {
        imageSeleted = imageOriginal;
        return;
    }
    const double factor = screenWidth / longer;
    // Example on a 390-point screen: a 1200 x 800 photo gives factor 0.325 and a size of 390 x
    // 260. An 800 x 1200 photo gives 260 x 390.
    const graphics::Size fitted = size.height >= size.width
                                      ? graphics::Size{size.width * factor, screenWidth}
                                      : graphics::Size{screenWidth, size.height * factor};
    imageSeleted = common::resized(*imageOriginal, fitted);
}

void ArtCartoonVC::viewDidAppear(bool animated) {
    ViewController::viewDidAppear(animated);
    // Only runs while no style has succeeded, so coming back from a pushed screen keeps the
    // current result.
    if (!imageAddedFilter)
        startFirstStyleTransfer();
}

void ArtCartoonVC::viewDidDisappear(bool animated) {
    ViewController::viewDidDisappear(animated);
    // Leaving the screen, including by pushing another screen, cancels a save still waiting for
    // its pause.
    invalidateDebouncer();
}

// --- Style runs ---

void ArtCartoonVC::startFirstStyleTransfer() {
    // The overlay and the disabled buttons come first, so every exit below has something to undo,
    // the missing-photo alert included.
    components::ProgressHUD::show();
    common::disableNavigationBarButtons(*this);
    // Always starts from the first style of allCases, whatever was chosen before.
    setSelectedNSTModel(NSTDemoModel::allCases().front());
    if (!imageOriginal) {
        showProcessingError(weakSelf(this), ProcessingError::generation);
        return;
    }
    runStyleTransfer(imageOriginal,
                     foundation::weakly(this, &ArtCartoonVC::handleStyleTransferResult));
}

void ArtCartoonVC::runStyleTransfer(graphics::ImagePtr photo, StyleTransferCompletion completion) {
    // The start time is taken on the calling thread and carried through to finishStyleTransfer for
    // the elapsed-time log.
    const double start = dispatch::now();
    // The block captures the shared atomic rather than the screen's members, and the screen only
    // weakly, so it never reads the screen from the background.
    dispatch::globalQueue(dispatch::QoS::userInteractive)
        .async([screen = weakSelf(this), style = m_selectedNSTModel, photo = std::move(photo),
                completion = std::move(completion), start] {
            // The style is read when the block runs, so a selection made before then is the one
            // that runs.
            const NSTDemoModel model = style->load();
            FirebaseStorageManager::shared().loadMLModel(
                model.rawValue(), [screen, model, photo, completion,
                                   start](std::optional<foundation::Url> url,
                                          FirebaseStorageManager::LoadMLModelStatus status) {
                    // The inner closure captures by reference the store callback's own copies and
                    // forwards them with the outcome.
                    effects::handleModelDownload(url, status, model,
                                                 [&](std::unique_ptr<MLModelProvider> provider,
                                                     std::optional<ModelProviderError> error) {
                                                     handleModelLoadResult(
                                                         screen, std::move(provider), error, photo,
                                                         completion, start);
                                                 });
                });
        });
}

// Static, so it works without a live screen; the weak pointer serves only the alerts. The checks
// run in order: store error, missing provider, failed prediction. Each ends the run through
// showProcessingError.
void ArtCartoonVC::handleModelLoadResult(std::weak_ptr<ArtCartoonVC> screen,
                                         std::unique_ptr<MLModelProvider> provider,
                                         std::optional<ModelProviderError> error,
                                         const graphics::ImagePtr& photo,
                                         StyleTransferCompletion completion, double start) {
    if (error) {
        showProcessingError(std::move(screen), alertKindFor(*error));
        return;
    }
    // A store answer with neither a model file nor a failure: nothing can be styled,
    // and the screen must not stay locked behind the overlay.
    if (!provider) {
        showProcessingError(std::move(screen), ProcessingError::generation);
        return;
    }
    // Predicts on whatever queue the store answered on. An empty result means the model failed on
    // this photo.
    auto picture = provider->predict(*photo);
    if (!picture) {
        showProcessingError(std::move(screen), ProcessingError::generation);
        return;
    }
    // The result was checked just above, so value() is used only on success. The completion runs
    // on the main queue.
    dispatch::mainQueue().async([picture = std::move(picture).value(),
                                 completion = std::move(completion),
                                 start] { finishStyleTransfer(picture, completion, start); });
}

void ArtCartoonVC::finishStyleTransfer(graphics::ImagePtr picture,
                                       const StyleTransferCompletion& completion, double start) {
    // A null picture becomes NSTError::unknown, so the completion always gets exactly one of a
    // picture or an error.
    if (picture)
        completion(std::move(picture), std::nullopt);
    else
        completion(nullptr, NSTError::unknown);
    // Logs the wall time from tap to completion in seconds, for example "Time elapsed for NST
    // process: 2.5 s.".
    foundation::consolePrint("Time elapsed for NST process: " +
                             common::shortestDecimal(dispatch::now() - start) + " s.");
}

void ArtCartoonVC::handleStyleTransferResult(graphics::ImagePtr picture,
                                             std::optional<NSTError> error) {
    if (error) {
        showProcessingError(weakSelf(this), ProcessingError::generation);
        return;
    }
    // The screen is re-checked on the main queue, since it may have closed during the run.
    dispatch::mainQueue().async([self = weakSelf(this), picture = std::move(picture)] {
        auto screen = self.lock();
        if (!screen)
            return;
        if (picture) {
            // Both fields take the raw styled picture before the adjustments run. A long-press
            // release therefore has a picture even when the blend path finishes later.
            screen->imageAddedFilter = picture;
            screen->imageAddedAdjustment = picture;
            screen->applyAdjustments();
        } else {
            AlertController::showAlert("Oops!", "Something went wrong. Please try again!");
        }
        // Runs on both branches, so the overlay and the buttons are restored however the result
        // turned out.
        components::ProgressHUD::dismiss();
        common::enableNavigationBarButtons(*screen);
    });
}

// The alert shows even if the screen has gone. The buttons are re-enabled only on a screen that
// still exists.
void ArtCartoonVC::showProcessingError(std::weak_ptr<ArtCartoonVC> screen, ProcessingError kind) {
    dispatch::mainQueue().async([screen = std::move(screen), kind] {
        components::ProgressHUD::dismiss();
        const auto alert = alertFor(kind);
        AlertController::showAlert(alert.title, alert.message);
        if (auto self = screen.lock())
            common::enableNavigationBarButtons(*self);
    });
}

// --- Adjustments ---

double ArtCartoonVC::sliderValue() const {
    const auto slider = blendSlider.lock();
    // Without a slider the value is 1, which shows the styled picture unblended.
    return slider ? slider->value() : 1.0;
}

// Keeps the image view and imageAddedAdjustment in step. A long-press release shows this field.
void ArtCartoonVC::showAdjusted(graphics::ImagePtr picture) {
    if (auto view = editImageView.lock())
        view->setImage(picture);
    imageAddedAdjustment = std::move(picture);
}

// A blend value other than 1 takes the blend path, which applies saturation itself. Otherwise
// saturation 1 shows the styled picture or the photo. With no style the photo shows unadjusted,
// and only a styled picture is saturated.
void ArtCartoonVC::applyAdjustments() {
    const double value = sliderValue();
    if (value != 1.0) {
        blendWithOriginal();
        return;
    }
    // Comparing floats exactly works here because the presets assign exactly 1.0f.
    if (saturationValue == 1.0f) {
        showAdjusted(imageAddedFilter ? imageAddedFilter : imageOriginal);
        return;
    }
    if (!imageAddedFilter) {
        showAdjusted(imageOriginal);
        return;
    }
    auto saturation = std::make_shared<filters::SaturationAdjustment>();
    saturation->setSaturation(saturationValue);
    showAdjusted(filters::filterImage(imageAddedFilter, saturation));
}

void ArtCartoonVC::blendWithOriginal() {
    if (!imageAddedFilter) {
        // With nothing styled there is nothing to blend, so the photo is shown on a later
        // main-queue turn.
        dispatch::mainQueue().async([self = weakSelf(this)] {
            if (auto screen = self.lock())
                screen->showAdjusted(screen->imageOriginal);
        });
        return;
    }
    auto blend = std::make_shared<filters::DissolveBlend>();
    // The mix is read from the slider itself, not from blendValue.
    blend->setMix(static_cast<float>(sliderValue()));
    auto photo = std::make_shared<filters::PictureInput>(imageOriginal, false,
                                                         filters::ImageOrientation::up);
    auto styled = std::make_shared<filters::PictureInput>(imageAddedFilter, false,
                                                          filters::ImageOrientation::up);
    auto output = std::make_shared<filters::PictureOutput>(false);
    // The blended picture goes to the main queue, then through applySaturation, then back to the
    // main queue to be shown. Each step re-checks that the screen still exists.
    output->setImageAvailableCallback([self = weakSelf(this)](const graphics::ImagePtr& blended) {
        dispatch::mainQueue().async([self, blended] {
            auto screen = self.lock();
            if (!screen)
                return;
            screen->applySaturation(blended, [self](graphics::ImagePtr adjusted) {
                dispatch::mainQueue().async([self, adjusted = std::move(adjusted)] {
                    if (auto screen = self.lock())
                        screen->showAdjusted(adjusted);
                });
            });
        });
    });
    // The photo is attached first and the styled picture second. The blend's mix is taken relative
    // to this order, so keep it.
    photo->addTarget(blend);
    styled->addTarget(blend);
    blend->addTarget(output);
    // Processing both inputs pushes their frames through the blend into the output, which calls
    // the callback above.
    photo->processImage();
    styled->processImage();
}

void ArtCartoonVC::applySaturation(graphics::ImagePtr picture,
                                   std::function<void(graphics::ImagePtr)> continuation) {
    // At saturation 1 the picture passes through unchanged. Either way the continuation is called
    // before this method returns.
    if (saturationValue == 1.0f) {
        continuation(std::move(picture));
        return;
    }
    auto saturation = std::make_shared<filters::SaturationAdjustment>();
    saturation->setSaturation(saturationValue);
    continuation(filters::filterImage(picture, saturation));
}

void ArtCartoonVC::didChooseEffect(ui::Control& sender) {
    std::weak_ptr<ui::Button> chosen;
    // Tag 0 gives 1.0 (Clear), tag 1 gives 1.5 (Screen), and any other tag gives 2.0 (Overlay).
    switch (sender.tag()) {
    case 0:
        saturationValue = 1.0f;
        chosen = ClearOptionButton;
        break;
    case 1:
        saturationValue = 1.5f;
        chosen = ScreenOptionButton;
        break;
    default:
        saturationValue = 2.0f;
        chosen = OverlayOptionButton;
        break;
    }
    const auto selected = chosen.lock();
    // The chosen button gets the selected circle and the other two the plain one. Buttons whose
    // outlet has gone are skipped.
    for (const auto& option : {ClearOptionButton, ScreenOptionButton, OverlayOptionButton}) {
        if (auto button = option.lock())
            button->setImage(
                icon(button == selected ? "General.Circle.Selected" : "General.Circle"));
    }
    // Re-renders at once with the new saturation.
    applyAdjustments();
}

void ArtCartoonVC::onBlendSliderChangedWithSlider(ui::Slider& slider, const ui::Event* event) {
    // Acts only when the event's first touch has ended, that is on lift. Drag updates and changes
    // without an event are ignored.
    if (!event || event->allTouches().empty())
        return;
    if (event->allTouches().front()->phase() != ui::TouchPhase::ended)
        return;
    // blendValue is only recorded; rendering reads the slider through sliderValue.
    blendValue = static_cast<float>(slider.value());
    // Goes straight to the blend path whatever the value, so at 1 the picture is dissolved at mix
    // 1.
    blendWithOriginal();
}

void ArtCartoonVC::longPressFilterImageWithGuesture(ui::GestureRecognizer& gesture) {
    auto view = editImageView.lock();
    if (!view)
        return;
    switch (gesture.state()) {
    case ui::GestureState::began:
        // Began shows the fitted photo. Ended restores the adjusted result, or the photo if none
        // exists yet. Other states change nothing.
        view->setImage(imageSeleted);
        break;
    case ui::GestureState::ended:
        view->setImage(imageAddedAdjustment ? imageAddedAdjustment : imageSeleted);
        break;
    default:
        break;
    }
}

// --- Strip ---

int ArtCartoonVC::numberOfItems(ui::CollectionView&, int) {
    // One cell per style, in allCases order, which cellForItem and didSelectItem index into.
    return static_cast<int>(NSTDemoModel::allCases().size());
}

std::shared_ptr<ui::CollectionViewCell> ArtCartoonVC::cellForItem(ui::CollectionView& strip,
                                                                  ui::IndexPath indexPath) {
    auto cell = strip.dequeueReusableCell<ArtCartoonCell>(cellIdentifier, indexPath);
    if (!cell)
        return nullptr;
    // The cell remembers its own index path.
    cell->indexPath = indexPath;
    if (auto thumbnail = cell->imageView.lock()) {
        const auto& style = NSTDemoModel::allCases()[static_cast<std::size_t>(indexPath.item)];
        // The thumbnail's image is named by the style's rawValue, the same key used for the store.
        thumbnail->setImage(icon(style.rawValue()));
        if (indexPath == indexRowSelected) {
            thumbnail->layer().setBorderColor(graphics::Color::black());
            thumbnail->layer().setBorderWidth(ArtCartoonCell::selectionBorderWidth);
        } else {
            // A recycled cell would otherwise keep the black border of an earlier selection.
            thumbnail->layer().setBorderWidth(0);
        }
    }
    return cell;
}

void ArtCartoonVC::didSelectItem(ui::CollectionView& strip, ui::IndexPath indexPath) {
    // Shows the overlay, records and centres the item, posts DidSelectArtCartoonFilter with the
    // index path, then runs. Tapping the selected style runs it again.
    components::ProgressHUD::show();
    indexRowSelected = indexPath;
    strip.scrollToItem(indexPath, ui::CollectionViewScrollPosition::centeredHorizontally, true);
    foundation::NotificationCenter::defaultCenter().post(
        DidSelectArtCartoonFilter, std::make_shared<ui::IndexPath>(indexPath));
    common::disableNavigationBarButtons(*this);
    // Stored before runStyleTransfer, whose block reads the shared style.
    setSelectedNSTModel(NSTDemoModel::allCases()[static_cast<std::size_t>(indexPath.item)]);
    if (!imageOriginal) {
        showProcessingError(weakSelf(this), ProcessingError::generation);
        return;
    }
    runStyleTransfer(imageOriginal,
                     foundation::weakly(this, &ArtCartoonVC::handleStyleTransferResult));
}

// --- Save, Mix, add-frame, Back ---

void ArtCartoonVC::didClickSave() {
    // The debouncer is created on the first tap with the saveDebounceSeconds interval (0.25 s) and
    // a weakly bound save task. Later taps reuse it until it is invalidated.
    if (!debouncer) {
        debouncer = std::make_shared<Debouncer>();
        debouncer->frequency = saveDebounceSeconds;
        debouncer->task = [self = weakSelf(this)] {
            if (auto screen = self.lock())
                screen->saveEditedImage();
        };
    }
    debouncer->call();
}

// Stretches the picture on display into the photo's size at scale 1. A 390 x 260 display of a 1200
// x 800 photo comes back 1200 x 800.
graphics::ImagePtr ArtCartoonVC::displayedPictureAtFullSize() const {
    const auto view = editImageView.lock();
    const auto shown = view ? view->image() : nullptr;
    if (!shown || !imageOriginal)
        return nullptr;
    const auto size = imageOriginal->size();
    graphics::ImageRenderer renderer(size, graphics::ImageRendererFormat{1, false});
    return renderer.image([&](graphics::GraphicsContext& context) {
        context.drawImage(*shown, graphics::Rect{{0, 0}, size});
    });
}

void ArtCartoonVC::saveEditedImage() {
    // Reset first, so a tap after this builds a new debouncer.
    invalidateDebouncer();
    // With no photo or nothing on display the method returns before the overlay, so there is
    // nothing to undo.
    if (!imageOriginal || !editImageView.lock() || !editImageView.lock()->image())
        return;
    common::disableNavigationBarButtons(*this);
    components::ProgressHUD::show();
    // The look is taken on the main queue at tap time. It carries the style only if a run has
    // succeeded, plus the slider and the saturation as they are now.
    const FullSizeLook look{imageAddedFilter ? std::optional(selectedNSTModel()) : std::nullopt,
                            imageOriginal, sliderValue(), saturationValue};
    dispatch::globalQueue(dispatch::QoS::userInitiated).async([self = weakSelf(this), look] {
        renderAtFullSize(look, [self](graphics::ImagePtr picture) {
            // A failed render dismisses the overlay. A live screen reports through
            // handleSaveResult(false), which also re-enables the buttons; a closed one only gets
            // the alert.
            if (!picture) {
                dispatch::mainQueue().async([self] {
                    components::ProgressHUD::dismiss();
                    if (auto screen = self.lock())
                        screen->handleSaveResult(false);
                    else
                        AlertController::showAlert("Save Failed", "Failed to save image!");
                });
                return;
            }
            // The album's answer is handled on the main queue. An alert shows without a screen
            // only on failure.
            CustomPhotoAlbum::shared().save(std::move(picture), [self](bool success) {
                dispatch::mainQueue().async([self, success] {
                    components::ProgressHUD::dismiss();
                    if (auto screen = self.lock())
                        screen->handleSaveResult(success);
                    else if (!success)
                        AlertController::showAlert("Save Failed", "Failed to save image!");
                });
            });
        });
    });
}

void ArtCartoonVC::renderAtFullSize(const FullSizeLook& look,
                                    std::function<void(graphics::ImagePtr)> done) {
    // With no style, adjustedAtFullSize returns the photo unchanged, because both of its
    // adjustments need a style.
    if (!look.style) {
        done(adjustedAtFullSize(look, look.photo));
        return;
    }
    const NSTDemoModel model = *look.style;
    // The store may answer on the main queue (after a download): the tiles run on
    // a global queue whatever the queue.
    FirebaseStorageManager::shared().loadMLModel(
        model.rawValue(),
        [look, model, done = std::move(done)](std::optional<foundation::Url> url,
                                              FirebaseStorageManager::LoadMLModelStatus status) {
            effects::handleModelDownload(
                url, status, model,
                [&](std::unique_ptr<MLModelProvider> provider,
                    std::optional<ModelProviderError> error) {
                    // A store error or a missing provider both end the save with null.
                    if (error || !provider) {
                        done(nullptr);
                        return;
                    }
                    // Made shared so the copyable block below can own the provider.
                    std::shared_ptr<MLModelProvider> shared = std::move(provider);
                    dispatch::globalQueue(dispatch::QoS::userInitiated).async([look, shared, done] {
                        // Tiles the whole photo at its own resolution. An empty result ends with
                        // null.
                        auto styled = effects::predictInTiles(*shared, *look.photo);
                        done(styled ? adjustedAtFullSize(look, styled.value()) : nullptr);
                    });
                });
        });
}

graphics::ImagePtr ArtCartoonVC::adjustedAtFullSize(const FullSizeLook& look,
                                                    const graphics::ImagePtr& styled) {
    graphics::ImagePtr picture = styled;
    // The blend runs only for a styled picture with a blend other than 1, mixing with the same
    // input order as on display.
    if (look.style && look.blend != 1.0) {
        auto blend = std::make_shared<filters::DissolveBlend>();
        blend->setMix(static_cast<float>(look.blend));
        auto photo = std::make_shared<filters::PictureInput>(look.photo, false,
                                                             filters::ImageOrientation::up);
        auto painted =
            std::make_shared<filters::PictureInput>(styled, false, filters::ImageOrientation::up);
        auto output = std::make_shared<filters::PictureOutput>(false);
        output->setImageAvailableCallback(
            [&picture](const graphics::ImagePtr& blended) { picture = blended; });
        photo->addTarget(blend);
        painted->addTarget(blend);
        blend->addTarget(output);
        photo->processImage();
        painted->processImage();
    }
    // Saturation is skipped when the blend left no picture.
    if (look.style && look.saturation != 1.0f && picture) {
        auto saturation = std::make_shared<filters::SaturationAdjustment>();
        saturation->setSaturation(look.saturation);
        picture = filters::filterImage(picture, saturation);
    }
    return picture;
}

void ArtCartoonVC::handleSaveResult(bool success) {
    // On success the result screen gets the picture on display, not the full-size one saved. The
    // buttons are re-enabled on either branch.
    if (success) {
        auto navigation = navigationController();
        if (auto result = instantiate<ResultImageVC>("ResultImageVC"); result && navigation) {
            const auto view = editImageView.lock();
            result->imageResult = view ? view->image() : nullptr;
            navigation->pushViewController(result, true);
        }
    } else {
        AlertController::showAlert("Save Failed", "Failed to save image!");
    }
    common::enableNavigationBarButtons(*this);
}

void ArtCartoonVC::invalidateDebouncer() {
    if (!debouncer)
        return;
    // The pending timer is stopped before the debouncer is dropped, so a waiting save does not
    // fire.
    if (debouncer->timer)
        debouncer->timer->invalidate();
    debouncer.reset();
}

template <typename Screen>
std::shared_ptr<Screen> ArtCartoonVC::instantiate(const char* identifier) const {
    const auto board = storyboard();
    // Null when this screen has no storyboard.
    return board ? board->instantiate<Screen>(identifier) : nullptr;
}

void ArtCartoonVC::didClickMix() {
    // Needs both a picture on display and a navigation controller, or nothing happens.
    auto picture = displayedPictureAtFullSize();
    auto navigation = navigationController();
    if (!picture || !navigation)
        return;
    if (auto sketch = instantiate<FilterImageVC>("FilterImageVC")) {
        sketch->imageSeleted = std::move(picture);
        navigation->pushViewController(sketch, true);
    }
}

void ArtCartoonVC::showPictureFrameVC() {
    auto navigation = navigationController();
    const auto view = editImageView.lock();
    if (!view || !view->image() || !navigation)
        return;
    // The scene identifier must match the one in the storyboard, or frames is null and nothing is
    // pushed.
    auto frames = instantiate<PictureFrameVC>("PictureFrameVC");
    if (!frames)
        return;
    frames->imageSeleted = displayedPictureAtFullSize();
    navigation->pushViewController(frames, true);
}

void ArtCartoonVC::didClickBack() {
    // The interstitial holds the screen strongly. Both dismissal and failure pop it, so Back
    // leaves whether or not the ad shows.
    adInterstitial->currentViewController = shared_from_this();
    // The closure keeps the screen alive until the pop, even after the interstitial lets go.
    auto leave = [screen = shared_from_this()] {
        if (auto navigation = screen->navigationController())
            navigation->popViewController(true);
    };
    adInterstitial->onDismiss = leave;
    adInterstitial->onFailed = leave;
    adInterstitial->showAds();
}
