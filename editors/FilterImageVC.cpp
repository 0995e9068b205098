/*
 * Drives the sketch-effects editor. It prepares the handed-over photo off the main thread, lets
 * the user pick a filter from the strip and tune it with sliders, and shows the original during a
 * long press. Saving renders the look at full resolution before the result screen is pushed.
 * Filter work goes through the view model: selecting an item writes selectedFilterDataModel,
 * sliders write customizableFilterData_toCustom, and the model's onFilteredImageChanged callback
 * brings each new image back on the main queue. The steps share indexRowSelected, the weak view
 * outlets and the photo pointers m_photoInPreparation and m_preparedPhoto. viewDidLoad must run
 * first, because it wires the sliders and builds the slider maps the later steps use.
 */
#include "editors/FilterImageVC.h"

#include "ads/AdForwardView.h"
#include "ads/AdsInterstitial.h"
#include "album/CustomPhotoAlbum.h"
#include "common/AlertController.h"
#include "common/AppConfiguration.h"
#include "common/BarItems.h"
#include "common/Debouncer.h"
#include "common/DeviceModelName.h"
#include "common/ImageHelpers.h"
#include "common/NavigationBarButtons.h"
#include "editors/FilterCell.h"
#include "editors/PhotoWithinLimit.h"
#include "editors/PictureFrameVC.h"
#include "editors/ResultImageVC.h"
#include "editors/ViewTagRemoval.h"
#include "effects/FilterImageViewModel.h"
#include "effects/FullResolutionLook.h"
#include "effects/ImageAssets.h"
#include "effects/WorkingCopy.h"
#include "platform/components/progress/ProgressHUD.h"
#include "platform/dispatch/Queue.h"
#include "platform/dispatch/Timer.h"
#include "platform/foundation/SelfPointers.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/app/Nib.h"
#include "platform/ui/app/Storyboard.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controls/BarButtonItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Slider.h"
#include "platform/ui/gestures/LongPressGestureRecognizer.h"
#include "platform/ui/layout/EdgePinning.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/StackView.h"

#include <algorithm>

using foundation::weakSelf;

namespace {

// brightnessKey and contrastKey serve both as filter names in the model and as listSlider keys.
// optionKey and blendKey are listSlider keys only; their filters are named by saturationFilter and
// blendFilter.
const std::string brightnessKey = "BrightnessAdjustment";
const std::string contrastKey = "ContrastAdjustment";
const std::string optionKey = "OptionAdjustment";
const std::string blendKey = "BlendAdjustment";
const std::string saturationFilter = "SaturationAdjustment";
const std::string blendFilter = "DissolveBlend";

// Every occurrence of "Simulator " taken out.
std::string withoutSimulator(std::string name) {
    const std::string marker = "Simulator ";
    // Searching again from the start after each erase also catches a marker that an erase has
    // formed. For example, "Simulator X1" becomes "X1".
    for (auto at = name.find(marker); at != std::string::npos; at = name.find(marker))
        name.erase(at, marker.size());
    return name;
}

// Takes the slider's range from a property's min and max, where present.
void setRange(ui::Slider& slider, const std::vector<Property>& properties,
              std::string_view propertyName) {
    const Property* property = effects::firstProperty(properties, propertyName);
    if (!property)
        return;
    if (property->min)
        slider.setMinimumValue(*property->min);
    if (property->max)
        slider.setMaximumValue(*property->max);
}

} // namespace

// The strip's lines stand 3 points apart.
FilterImageVC::FilterImageVC()
    : ThumbnailStripDelegate(3), filterImaveViewModel(std::make_shared<FilterImageViewModel>()),
      adInterstitial(AdsInterstitial::shared()),
      deviceModelName([] { return UIDevice::modelName(); }) {
}

// --- Loading and appearing ------------------------------------------------------

void FilterImageVC::viewDidLoad() {
    // The scene builder has already connected the outlets by now, so setUpViews and
    // buildSliderLists find the views they lock. listenToResults is wired before any filter work
    // can report back.
    ui::ViewController::viewDidLoad();
    setUpViews();
    listenToResults();
    buildSliderLists();
    // Shown as handed over until the prepared photo replaces it.
    if (auto picture = filteredImageView.lock())
        picture->setImage(imageSeleted);
}

void FilterImageVC::setUpViews() {
    // Every handler captures only a weak pointer to the screen and does nothing once the screen is
    // gone, so the controls the screen owns do not keep it alive.
    const auto self = weakSelf(this);
    if (auto picture = filteredImageView.lock()) {
        auto press = std::make_shared<ui::LongPressGestureRecognizer>();
        press->setMinimumPressDuration(0.5);
        press->addTarget(self, [self](ui::GestureRecognizer& gesture) {
            if (auto screen = self.lock())
                screen->longPressFilterImage(gesture);
        });
        picture->addGestureRecognizer(press);
    }
    // connect binds a slider's value-changed events to a handler that receives the screen. A
    // slider whose outlet is gone is skipped.
    const auto connect =
        [&](const std::weak_ptr<ui::Slider>& weakSlider,
            std::function<void(FilterImageVC&, ui::Slider&, const ui::Event*)> handler) {
            if (auto slider = weakSlider.lock()) {
                slider->addTarget(self, ui::valueChanged,
                                  [self, handler](ui::Control& sender, const ui::Event* event) {
                                      if (auto screen = self.lock())
                                          handler(*screen, static_cast<ui::Slider&>(sender), event);
                                  });
            }
        };
    connect(brightnessSlider, [](FilterImageVC& screen, ui::Slider& slider, const ui::Event* e) {
        screen.handleAdjustmentSlider(slider, e, brightnessKey, "brightness");
    });
    connect(contrastSlider, [](FilterImageVC& screen, ui::Slider& slider, const ui::Event* e) {
        screen.handleAdjustmentSlider(slider, e, contrastKey, "contrast");
    });
    // The option row's slider drives the saturation filter, so its handler uses saturationFilter
    // rather than optionKey.
    connect(optionSlider, [](FilterImageVC& screen, ui::Slider& slider, const ui::Event* e) {
        screen.handleAdjustmentSlider(slider, e, saturationFilter, "saturation");
    });
    connect(blendSlider, [](FilterImageVC& screen, ui::Slider& slider, const ui::Event* e) {
        screen.handleBlendSlider(slider, e);
    });

    housestyle::setTitleView(*this, "Sketch Effects");
    navigationItem()->setLeftBarButtonItem(
        housestyle::makeBackItem("back", foundation::weakly(this, &FilterImageVC::didClickBack)));
    auto save = housestyle::makeSaveItem(foundation::weakly(this, &FilterImageVC::didClickSave));
    auto addFrame = housestyle::makeIconButton(
        "General.AddFrame", 48, 22, foundation::weakly(this, &FilterImageVC::showPictureFrameVC));
    addFrame->setAccessibilityIdentifier("addFrame");
    navigationItem()->setRightBarButtonItems({save, housestyle::barItem(addFrame)});

    // The nib is registered here because cellForItem dequeues cells with the identifier
    // "FilterCell".
    if (auto strip = collectionView.lock())
        strip->registerNib(ui::Nib::named("FilterCell"), "FilterCell");
}

void FilterImageVC::listenToResults() {
    const auto self = weakSelf(this);
    // Whichever thread the model reports on, the update is moved to the main queue before it
    // touches any view.
    filterImaveViewModel->onFilteredImageChanged = [self] {
        dispatch::mainQueue().async([self] {
            if (auto screen = self.lock())
                screen->showFinalResult();
        });
    };
}

void FilterImageVC::buildSliderLists() {
    // Both maps stay empty until this runs, and until then updateSlidersForSelectedFilter returns
    // at once. The row names must match the ones hideOptionalSliderRows and
    // updateSlidersForSelectedFilter look up.
    listSliderContainer =
        std::map<std::string, std::weak_ptr<ui::StackView>>{{"brightnessView", brightnessView},
                                                            {"contrastView", contrastView},
                                                            {"optionView", optionView},
                                                            {"blendView", blendView}};
    listSlider = std::map<std::string, std::weak_ptr<ui::Slider>>{{brightnessKey, brightnessSlider},
                                                                  {contrastKey, contrastSlider},
                                                                  {optionKey, optionSlider},
                                                                  {blendKey, blendSlider}};
}

void FilterImageVC::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    // Once per photo: coming back from the result or frame screen keeps the look.
    if (imageSeleted && imageSeleted != m_preparedPhoto && imageSeleted != m_photoInPreparation)
        prepareSelectedImage();
}

void FilterImageVC::viewDidDisappear(bool animated) {
    ui::ViewController::viewDidDisappear(animated);
    // Drops any pending save debouncer when the screen leaves.
    invalidateDebouncer();
}

void FilterImageVC::prepareSelectedImage() {
    if (!imageSeleted)
        return;
    showProcessingOverlay();
    // The selection goes back to the first item, so cellForItem puts that item's overlay on it.
    indexRowSelected = ui::IndexPath{0, 0};
    // m_photoInPreparation marks the photo this run is for. The result below is dropped unless the
    // marker still matches when the result arrives.
    m_photoInPreparation = imageSeleted;
    const auto self = weakSelf(this);
    dispatch::globalQueue(dispatch::QoS::userInitiated).async([self, photo = imageSeleted] {
        // All three steps run on the background queue. PhotoWithinLimit::start returns a handle
        // whose wait() saveImage calls later.
        auto prepared = common::editablePhoto(photo);
        auto clone = effects::workingCopy(prepared);
        auto withinLimit = PhotoWithinLimit::start(prepared);
        dispatch::mainQueue().async([self, photo, prepared = std::move(prepared),
                                     clone = std::move(clone),
                                     withinLimit = std::move(withinLimit)] {
            const auto screen = self.lock();
            // The result is dropped when the screen is gone or when another photo's preparation
            // has started since.
            if (!screen || screen->m_photoInPreparation != photo)
                return;
            screen->m_photoInPreparation.reset();
            // imageSeleted becomes the prepared photo and m_preparedPhoto equals it, so
            // viewWillAppear does not prepare the same photo again.
            screen->imageSeleted = prepared;
            screen->m_preparedPhoto = prepared;
            screen->m_photoWithinLimit = withinLimit;
            screen->filterImaveViewModel->setOriginImage(prepared, clone);
            screen->hideProcessingOverlay();
        });
    });
}

void FilterImageVC::showProcessingOverlay() {
    // The overlay covers the whole view and is tagged so that hideProcessingOverlay can remove it.
    auto overlay = AdForwardView::make();
    overlay->setTranslatesAutoresizingMaskIntoConstraints(false);
    if (auto message = overlay->LoadingMessage.lock())
        message->setText("Proccessing Image");
    overlay->setTag(LOADING_ADS_POPUP_TAG);
    view()->addSubview(overlay);
    ui::pinToSuperview(*overlay, 0, 0, 0, 0);
}

void FilterImageVC::hideProcessingOverlay() {
    editors::removeSubviews(*view(), LOADING_ADS_POPUP_TAG);
}

void FilterImageVC::showFinalResult() {
    // Runs for every new filtered image. It dismisses the progress HUD and re-enables the
    // navigation-bar buttons, whatever disabled them.
    components::ProgressHUD::dismiss();
    if (auto picture = filteredImageView.lock())
        picture->setImage(filterImaveViewModel->filteredImageFinalResult);
    common::enableNavigationBarButtons(*this);
}

// --- The strip --------------------------------------------------------------------

int FilterImageVC::numberOfItems(ui::CollectionView&, int) {
    return static_cast<int>(filterImaveViewModel->listFilterDataModel.size());
}

std::shared_ptr<ui::CollectionViewCell> FilterImageVC::cellForItem(ui::CollectionView& strip,
                                                                   ui::IndexPath indexPath) {
    auto cell = strip.dequeueReusableCell<FilterCell>("FilterCell", indexPath);
    // If the dequeued cell is not a FilterCell, a plain cell is returned unconfigured.
    if (!cell)
        return strip.dequeueReusableCell("FilterCell", indexPath);
    cell->indexPath = indexPath;
    const auto& filter =
        filterImaveViewModel->listFilterDataModel.at(static_cast<std::size_t>(indexPath.row()));
    auto thumbnail = effects::imageAsset(filter->templateImageName);
    // A template image missing from the assets falls back to "filter_coal_1".
    if (!thumbnail)
        thumbnail = effects::imageAsset("filter_coal_1");
    if (auto image = cell->imageView.lock())
        image->setImage(thumbnail);
    // A reused cell may carry an overlay from another item, so every configuration either shows or
    // hides the overlay.
    if (indexRowSelected == indexPath)
        cell->showSelectedLayer();
    else
        cell->hideSelectedLayer();
    return cell;
}

void FilterImageVC::didDeselectItem(ui::CollectionView& strip, ui::IndexPath indexPath) {
    if (auto cell = std::dynamic_pointer_cast<FilterCell>(strip.cellForItem(indexPath)))
        cell->hideSelectedLayer();
}

void FilterImageVC::didSelectItem(ui::CollectionView& strip, ui::IndexPath indexPath) {
    // Tapping the selected item again toggles the board, except on the first item, where the tap
    // does nothing.
    if (indexRowSelected == indexPath) {
        if (indexPath != ui::IndexPath{0, 0})
            toggleAdjustmentBoard();
        return;
    }
    auto cell = std::dynamic_pointer_cast<FilterCell>(strip.cellForItem(indexPath));
    if (!cell)
        return;
    const auto self = weakSelf(this);
    // The board fades out first, and the slider ranges, visible rows and values change in the
    // completion. The completion reads customizableFilterData, which loadCustomizableFilters below
    // fills for the new filter.
    hideAdjustmentBoard([self] {
        if (auto screen = self.lock()) {
            screen->updateSlidersForSelectedFilter();
            screen->resetSliderValues();
        }
    });
    indexRowSelected = indexPath;
    strip.scrollToItem(indexPath, ui::CollectionViewScrollPosition::centeredHorizontally, true);
    auto& model = *filterImaveViewModel;
    model.selectedFilterDataModel =
        model.listFilterDataModel.at(static_cast<std::size_t>(indexPath.row()));
    // The previous filter's customizations are cleared before the new filter is applied, so they
    // are not carried over.
    model.customizableFilterData_toCustom.clear();
    model.applySelectedFilter();
    model.loadCustomizableFilters();
    cell->showSelectedLayer();
}

// --- The adjustment board -----------------------------------------------------------

void FilterImageVC::toggleAdjustmentBoard() {
    // A visible board fades out. A hidden board is made visible at alpha 0 and then faded in over
    // boardFadeDuration.
    auto board = adjustmentBoardContainer.lock();
    if (!board)
        return;
    if (!board->isHidden()) {
        hideAdjustmentBoard();
        return;
    }
    board->setAlpha(0);
    board->setHidden(false);
    ui::animate(boardFadeDuration, [&] { board->setAlpha(1); });
}

void FilterImageVC::hideAdjustmentBoard(std::function<void()> completion) {
    auto board = adjustmentBoardContainer.lock();
    if (!board)
        return;
    // The completion holds the board weakly and hides it only after the fade, then runs
    // `completion`. With no board, the method returns without ever calling `completion`.
    std::weak_ptr<ui::View> weakBoard = board;
    ui::animate(
        boardFadeDuration, [&] { board->setAlpha(0); },
        [weakBoard, completion = std::move(completion)](bool) {
            if (auto faded = weakBoard.lock())
                faded->setHidden(true);
            if (completion)
                completion();
        });
}

void FilterImageVC::hideOptionalSliderRows() {
    // Hides every row except brightness and contrast, which stay visible for every filter.
    for (const auto& [name, row] : *listSliderContainer) {
        if (name == "brightnessView" || name == "contrastView")
            continue;
        if (auto stack = row.lock())
            stack->setHidden(true);
    }
}

void FilterImageVC::updateSlidersForSelectedFilter() {
    if (!listSlider || !listSliderContainer)
        return;
    hideOptionalSliderRows();
    std::vector<std::string> rowsToShow;
    // operator[] inserts an empty weak entry for an unknown key, and that entry locks to null.
    const auto slider = [&](const std::string& key) {
        return (*listSlider)[key].lock();
    };
    auto& model = *filterImaveViewModel;
    // Visits each customizable filter the model loaded for the selection. Brightness and contrast
    // only get their ranges; saturation and blend also get their rows shown.
    for (const auto& [name, data] : model.customizableFilterData) {
        const auto& properties = data.listProperty;
        if (name == brightnessKey) {
            if (auto s = slider(brightnessKey))
                setRange(*s, properties, "brightness");
        } else if (name == contrastKey) {
            if (auto s = slider(contrastKey))
                setRange(*s, properties, "contrast");
        } else if (name == saturationFilter) {
            rowsToShow.push_back("optionView");
            if (auto s = slider(optionKey))
                setRange(*s, properties, "saturation");
        } else if (name == blendFilter) {
            rowsToShow.push_back("blendView");
            if (auto s = slider(blendKey))
                setRange(*s, properties, "mix");
            // The texture name is taken only when the blend filter has a "mix" property.
            // applyBlendAdjustment does nothing until a name is set.
            if (effects::firstProperty(properties, "mix")) {
                if (auto texture = effects::firstString(properties, "texture_image_name"))
                    model.currentTextureImageName = texture;
            }
        }
    }
    // Rows not listed here stay hidden by the hideOptionalSliderRows call above.
    for (const auto& name : rowsToShow) {
        if (auto row = (*listSliderContainer)[name].lock())
            row->setHidden(false);
    }
}

void FilterImageVC::resetSliderValues() {
    const std::pair<std::weak_ptr<ui::Slider>, double> starts[] = {
        {blendSlider, 0}, {brightnessSlider, 0}, {contrastSlider, 1}, {optionSlider, 1}};
    for (const auto& [weakSlider, value] : starts) {
        if (auto slider = weakSlider.lock())
            slider->setValue(value);
    }
}

// --- Sliders --------------------------------------------------------------------------

bool FilterImageVC::isSlowDevice() const {
    // The model name is matched against the configuration's device list after every "Simulator "
    // has been taken out.
    return AppConfiguration::shared().isListedDevice(withoutSimulator(deviceModelName()));
}

void FilterImageVC::handleAdjustmentSlider(ui::Slider& slider, const ui::Event* event,
                                           const std::string& filterName,
                                           const std::string& propertyName) {
    // Events with no touches are ignored.
    if (!event || event->allTouches().empty())
        return;
    const auto phase = event->allTouches().front()->phase();
    // On listed slow devices the adjustment applies only when the finger lifts. On other devices
    // it also applies on every move, so the picture follows the drag.
    if ((phase == ui::TouchPhase::moved && !isSlowDevice()) || phase == ui::TouchPhase::ended)
        applyAdjustment(slider, filterName, propertyName);
}

void FilterImageVC::handleBlendSlider(ui::Slider& slider, const ui::Event* event) {
    if (!event || event->allTouches().empty())
        return;
    const auto phase = event->allTouches().front()->phase();
    if ((phase == ui::TouchPhase::moved && !isSlowDevice()) || phase == ui::TouchPhase::ended)
        applyBlendAdjustment(slider);
}

void FilterImageVC::applyAdjustment(ui::Slider& slider, const std::string& filterName,
                                    const std::string& propertyName) {
    auto& adjustments = filterImaveViewModel->customizableFilterData_toCustom;
    // Any earlier value for this filter is replaced by a single property holding the slider's
    // value as a float.
    adjustments.erase(filterName);
    Property property;
    property.propertyName = propertyName;
    property.valueFloat = static_cast<float>(slider.value());
    adjustments[filterName] = FilterData{filterName, {property}};
    filterImaveViewModel->applyCustomizations();
}

void FilterImageVC::applyBlendAdjustment(ui::Slider& slider) {
    auto& model = *filterImaveViewModel;
    // Without a texture name from the selected filter's data, nothing is applied.
    if (!model.currentTextureImageName)
        return;
    Property mix;
    mix.propertyName = "mix";
    mix.valueFloat = static_cast<float>(slider.value());
    Property texture;
    texture.propertyName = "texture_image_name";
    texture.valueString = model.currentTextureImageName;
    // The mix amount and the texture name are stored together under the blend filter, replacing
    // any earlier pair.
    model.customizableFilterData_toCustom[blendFilter] = FilterData{blendFilter, {mix, texture}};
    model.applyCustomizations();
}

// --- Comparing, saving, leaving -------------------------------------------------------

void FilterImageVC::longPressFilterImage(ui::GestureRecognizer& gesture) {
    auto picture = filteredImageView.lock();
    if (!picture)
        return;
    // Holding shows the original image and lifting restores the final result. Other gesture states
    // change nothing.
    if (gesture.state() == ui::GestureState::began)
        picture->setImage(filterImaveViewModel->originImage());
    else if (gesture.state() == ui::GestureState::ended)
        picture->setImage(filterImaveViewModel->filteredImageFinalResult);
}

void FilterImageVC::didClickSave() {
    // The debouncer is made on the first tap. saveImage drops it again, so each save starts with a
    // new one.
    if (!debouncer) {
        debouncer = std::make_shared<Debouncer>();
        debouncer->frequency = saveDelay;
        const auto self = weakSelf(this);
        debouncer->task = [self] {
            if (auto screen = self.lock())
                screen->saveImage();
        };
    }
    debouncer->call();
}

void FilterImageVC::saveImage() {
    invalidateDebouncer();
    const auto withinLimit = m_photoWithinLimit;
    // Until preparation has finished there is no limit handle, and the save reports failure at
    // once.
    if (!withinLimit) {
        handleSaveResult(weakSelf(this), false);
        return;
    }
    // The bar buttons stay disabled and the HUD stays shown until handleSaveResult or
    // showFinalResult restores them.
    common::disableNavigationBarButtons(*this);
    components::ProgressHUD::show();
    // The look runs again on the photo itself, at its full resolution within the
    // size limit: seconds for a large photo, so never on the main thread.
    dispatch::globalQueue(dispatch::QoS::userInitiated)
        .async([self = weakSelf(this), look = filterImaveViewModel->currentLook(), withinLimit] {
            // wait() blocks this background thread until the within-limit photo is ready. The look
            // captured on the main thread is then applied to that photo.
            auto picture = effects::fullResolutionLook(look, withinLimit->wait());
            if (!picture) {
                handleSaveResult(self, false);
                return;
            }
            // The album reports back through a callback, and handleSaveResult moves the outcome to
            // the main queue.
            CustomPhotoAlbum::shared().save(std::move(picture),
                                            [self](bool saved) { handleSaveResult(self, saved); });
        });
}

void FilterImageVC::handleSaveResult(std::weak_ptr<FilterImageVC> screen, bool saved) {
    dispatch::mainQueue().async([screen = std::move(screen), saved] {
        // The HUD is dismissed on every path, even when the screen is gone.
        components::ProgressHUD::dismiss();
        auto self = screen.lock();
        // A success with a live screen pushes the result screen showing the image currently on
        // display. A success after the screen is gone shows nothing, and a failure shows an alert.
        if (saved && self) {
            const auto board = self->storyboard();
            const auto navigation = self->navigationController();
            if (auto result = board ? board->instantiate<ResultImageVC>("ResultImageVC") : nullptr;
                result && navigation) {
                if (auto picture = self->filteredImageView.lock())
                    result->imageResult = picture->image();
                navigation->pushViewController(result, true);
            }
        } else if (!saved) {
            AlertController::showAlert("Save Failed", "Failed to save image!");
        }
        if (self)
            common::enableNavigationBarButtons(*self);
    });
}

void FilterImageVC::invalidateDebouncer() {
    // The pending timer is invalidated before the debouncer is dropped.
    if (debouncer && debouncer->timer)
        debouncer->timer->invalidate();
    debouncer.reset();
}

void FilterImageVC::showPictureFrameVC() {
    const auto board = storyboard();
    const auto navigation = navigationController();
    if (!board || !navigation)
        return;
    auto frames = board->instantiate<PictureFrameVC>("PictureFrameVC");
    if (!frames)
        return;
    if (auto picture = filteredImageView.lock())
        frames->imageSeleted = picture->image();
    navigation->pushViewController(frames, true);
}

void FilterImageVC::didClickBack() {
    const auto self = weakSelf(this);
    auto leave = [self] {
        if (auto screen = self.lock(); screen && screen->navigationController())
            screen->navigationController()->popViewController(true);
    };
    // Whether the ad is dismissed or fails to show, the same handler pops back, and that handler
    // holds the screen weakly.
    adInterstitial->currentViewController = shared_from_this();
    adInterstitial->onDismiss = leave;
    adInterstitial->onFailed = leave;
    adInterstitial->showAds();
}
