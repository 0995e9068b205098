//===- editors/FilterImageVC.h - The sketch-filter editor -------------------===//
//
// The scene "FilterImageVC". The opener sets `imageSeleted` and pushes it. It
// shows the picture being edited, the strip of catalogue filters (FilterCell),
// and the adjustment board with four slider rows: brightness and contrast
// always, saturation ("optionView") and a textured blend ("blendView") when
// the selected filter's custom filters hold "SaturationAdjustment" or
// "DissolveBlend". The filtering is the view model's (FilterImageViewModel);
// the screen turns taps and slider moves into its calls and shows every
// result it reports, on the main queue.
//
//  - The first appearance with a photo prepares it, once: the overlay
//    "Proccessing Image" covers the screen at once, and on a user-initiated
//    queue the photo is made upright, laid on white at scale 1 and its working
//    copy drawn; then it replaces `imageSeleted` as the view model's photo,
//    which puts the unfiltered photo on display with the first item selected.
//    Bringing the photo within the size limit for saving (PhotoWithinLimit)
//    goes on in the background. Coming back from the result or frame screen
//    changes nothing: the applied look stays on display.
//  - A new thumbnail fades the board out (0.25 s), applies its filter and,
//    once the fade has ended, configures the sliders from its custom filters
//    and restarts them (blend 0, brightness 0, contrast 1, option 1). The
//    selected thumbnail again (not the first) toggles the board; the first
//    thumbnail while selected does nothing. After every appearance the first
//    item counts as selected.
//  - A slider change stores its adjustment and re-applies all of them; on the
//    older phones of AppConfiguration::devices only when the finger lifts.
//  - A long press shows the photo until the finger lifts.
//  - SAVE waits for 0.25 s without taps, then, under the progress overlay and
//    with the navigation buttons disabled, runs the look on the photo within
//    the size limit at its full resolution off the main thread
//    (effects/FullResolutionLook.h), saves that into the album and opens
//    "ResultImageVC" with the picture on display; a screen that disappears
//    first drops it.
//  - Add-frame opens "PictureFrameVC" with the picture on display; back leaves
//    through the interstitial.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "editors/ThumbnailStripDelegate.h"
#include "platform/graphics/Image.h"
#include "platform/ui/collections/CollectionView.h"
#include "platform/ui/controllers/ViewController.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

class AdsInterstitial;
class Debouncer;
class FilterImageViewModel;
class PhotoWithinLimit;

namespace ui {
class Event;
class GestureRecognizer;
class ImageView;
class Slider;
class StackView;
} // namespace ui

class FilterImageVC : public ui::ViewController,
                      public ui::CollectionViewDataSource,
                      public ThumbnailStripDelegate {
public:
    static constexpr int LOADING_ADS_POPUP_TAG = 145;
    static constexpr double boardFadeDuration = 0.25;
    static constexpr double saveDelay = 0.25;

    FilterImageVC();

    const std::shared_ptr<FilterImageViewModel> filterImaveViewModel;

    std::weak_ptr<ui::ImageView> filteredImageView;
    std::weak_ptr<ui::CollectionView> collectionView;
    std::weak_ptr<ui::View> adjustmentBoardContainer;
    std::weak_ptr<ui::StackView> blendView;
    std::weak_ptr<ui::StackView> optionView;
    std::weak_ptr<ui::StackView> contrastView;
    std::weak_ptr<ui::StackView> brightnessView;
    std::weak_ptr<ui::Slider> blendSlider;
    std::weak_ptr<ui::Slider> optionSlider;
    std::weak_ptr<ui::Slider> contrastSlider;
    std::weak_ptr<ui::Slider> brightnessSlider;

    graphics::ImagePtr imageSeleted;
    std::optional<ui::IndexPath> indexRowSelected;
    std::shared_ptr<Debouncer> debouncer;
    std::optional<std::map<std::string, std::weak_ptr<ui::Slider>>> listSlider;
    std::optional<std::map<std::string, std::weak_ptr<ui::StackView>>> listSliderContainer;
    std::shared_ptr<AdsInterstitial> adInterstitial;

    // The device's marketing name; the slow-device rule reads it.
    std::function<std::string()> deviceModelName;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    void setUpViews();
    void prepareSelectedImage();
    void showProcessingOverlay();
    void hideProcessingOverlay();
    void showFinalResult();

    void toggleAdjustmentBoard();
    void hideAdjustmentBoard(std::function<void()> completion = {});
    void updateSlidersForSelectedFilter();
    void hideOptionalSliderRows();
    void resetSliderValues();

    void handleAdjustmentSlider(ui::Slider& slider, const ui::Event* event,
                                const std::string& filterName, const std::string& propertyName);
    void handleBlendSlider(ui::Slider& slider, const ui::Event* event);
    void applyAdjustment(ui::Slider& slider, const std::string& filterName,
                         const std::string& propertyName);
    void applyBlendAdjustment(ui::Slider& slider);

    void longPressFilterImage(ui::GestureRecognizer& gesture);
    void didClickSave();
    void saveImage();
    void invalidateDebouncer();
    void showPictureFrameVC();
    void didClickBack();

    // CollectionViewDataSource
    int numberOfItems(ui::CollectionView&, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView&,
                                                        ui::IndexPath indexPath) override;
    // CollectionViewDelegate
    void didSelectItem(ui::CollectionView&, ui::IndexPath indexPath) override;
    void didDeselectItem(ui::CollectionView&, ui::IndexPath indexPath) override;

private:
    // The result closure: every report moves to the main queue before touching views.
    void listenToResults();
    void buildSliderLists();
    bool isSlowDevice() const;
    // Runs on the main queue once the album has answered.
    static void handleSaveResult(std::weak_ptr<FilterImageVC> screen, bool saved);

    // The photo being prepared, then the prepared one (see the file comment).
    graphics::ImagePtr m_photoInPreparation;
    graphics::ImagePtr m_preparedPhoto;
    std::shared_ptr<PhotoWithinLimit> m_photoWithinLimit;
};
