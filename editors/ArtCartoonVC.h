//===- editors/ArtCartoonVC.h - The style-transfer editor ------------------===//
//
// Shows the photo handed over in `imageSeleted`, a strip of the 27 painting
// styles, three saturation presets and a blend slider. The first style runs
// each time the screen appears while no style has succeeded yet; every tap on
// a style runs that style, even the selected one.
//
// A run asks the model store for the style's model from a user-interactive
// global queue, builds a provider and predicts on the queue the store answered
// on (that global queue for a model already in Documents, the main queue after
// a download), then shows the styled picture on the main queue through the
// chosen saturation and blend. While a run or a save is under way the progress
// overlay is up and Back and SAVE are disabled; every way a run ends puts them
// back, an answer of the store that carries neither a model nor a failure
// included (it ends with the generation alert).
//
// The blend slider acts when the finger lifts; a long press on the picture shows
// the photo for comparison. SAVE waits for a quarter-second pause in the taps,
// then, under the overlay with Back and SAVE disabled and off the main thread,
// runs the style again on the whole photo at its own resolution — the model on
// overlapping tiles of its own size with blended seams, not its preview
// stretched — applies the blend and saturation on display, saves that into the
// album and opens "ResultImageVC" with the picture on display. Mix opens
// "FilterImageVC" and add-frame "PictureFrameVC" with the picture on display
// stretched to the photo's size. Back leaves through the interstitial.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "ads/AdsInterstitial.h"
#include "common/Debouncer.h"
#include "editors/ThumbnailStripDelegate.h"
#include "effects/MLModelProvider.h"
#include "effects/ModelProviderError.h"
#include "effects/NSTDemoModel.h"
#include "effects/NSTError.h"
#include "platform/graphics/Image.h"
#include "platform/ui/collections/CollectionView.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Slider.h"
#include "platform/ui/gestures/GestureRecognizer.h"
#include "platform/ui/views/ImageView.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class ArtCartoonVC : public ui::ViewController,
                     public ui::CollectionViewDataSource,
                     public ThumbnailStripDelegate {
public:
    static constexpr const char* sceneIdentifier = "ArtCartoonVC";
    static constexpr const char* cellIdentifier = "ArtCartoonCell";
    static constexpr double saveDebounceSeconds = 0.25;

    // The three alerts a failed run ends with.
    enum class ProcessingError { download = 0, generation = 1, network = 2 };

    using StyleTransferCompletion =
        std::function<void(graphics::ImagePtr picture, std::optional<NSTError> error)>;

    ArtCartoonVC();

    // Outlets, connected by the scene.
    std::weak_ptr<ui::ImageView> editImageView;
    std::weak_ptr<ui::CollectionView> collectionView;
    std::weak_ptr<ui::View> adjustmentBoardContainer;
    std::weak_ptr<ui::Slider> blendSlider;
    std::weak_ptr<ui::Button> ClearOptionButton;
    std::weak_ptr<ui::Button> ScreenOptionButton;
    std::weak_ptr<ui::Button> OverlayOptionButton;

    // Set by the opener; once the view has loaded, the copy fitted to the screen.
    graphics::ImagePtr imageSeleted;
    // The photo as handed over: input of every run and size of every hand-on.
    graphics::ImagePtr imageOriginal;
    // The adjusted result last put on display.
    graphics::ImagePtr imageAddedAdjustment;
    // The styled picture of the last successful run.
    graphics::ImagePtr imageAddedFilter;
    float blendValue = 1.0f;
    float saturationValue = 1.0f;
    ui::IndexPath indexRowSelected{0, 0};
    std::shared_ptr<Debouncer> debouncer;
    std::shared_ptr<AdsInterstitial> adInterstitial;

    // The style to run. A run reads it on its global queue, so it is shared safely.
    NSTDemoModel selectedNSTModel() const { return m_selectedNSTModel->load(); }
    void setSelectedNSTModel(NSTDemoModel model) { m_selectedNSTModel->store(model); }

    // --- Life cycle ---
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // --- Actions ---
    void didClickBack();
    void didClickSave();
    void showPictureFrameVC();
    void didClickMix();
    void didChooseEffect(ui::Control& sender);
    void onBlendSliderChangedWithSlider(ui::Slider& slider, const ui::Event* event);
    void longPressFilterImageWithGuesture(ui::GestureRecognizer& gesture);

    virtual void invalidateDebouncer();
    virtual void applyAdjustments();

    // --- Strip ---
    int numberOfItems(ui::CollectionView&, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& collectionView,
                                                        ui::IndexPath indexPath) override;
    void didSelectItem(ui::CollectionView& collectionView, ui::IndexPath indexPath) override;

private:
    void buildNavigationItems();
    void fitImageToScreen();
    void startFirstStyleTransfer();
    void runStyleTransfer(graphics::ImagePtr photo, StyleTransferCompletion completion);
    static void handleModelLoadResult(std::weak_ptr<ArtCartoonVC> screen,
                                      std::unique_ptr<MLModelProvider> provider,
                                      std::optional<ModelProviderError> error,
                                      const graphics::ImagePtr& photo,
                                      StyleTransferCompletion completion, double start);
    static void finishStyleTransfer(graphics::ImagePtr picture,
                                    const StyleTransferCompletion& completion, double start);
    void handleStyleTransferResult(graphics::ImagePtr picture, std::optional<NSTError> error);
    static void showProcessingError(std::weak_ptr<ArtCartoonVC> screen, ProcessingError kind);

    void blendWithOriginal();
    void applySaturation(graphics::ImagePtr picture,
                         std::function<void(graphics::ImagePtr)> continuation);
    void showAdjusted(graphics::ImagePtr picture);
    double sliderValue() const;

    // What a save puts on the photo: the style that ran (none before one has
    // succeeded: the photo as it is), then the blend with the photo and the
    // saturation as on display.
    struct FullSizeLook {
        std::optional<NSTDemoModel> style;
        graphics::ImagePtr photo;
        double blend = 1.0;
        float saturation = 1.0f;
    };
    void saveEditedImage();
    // Styles the whole photo at its own resolution in tiles
    // (effects/TiledStylePrediction.h) and adjusts it; `done` gets null on any
    // failure. Call it on a global queue: it blocks for seconds.
    static void renderAtFullSize(const FullSizeLook& look,
                                 std::function<void(graphics::ImagePtr)> done);
    static graphics::ImagePtr adjustedAtFullSize(const FullSizeLook& look,
                                                 const graphics::ImagePtr& styled);
    void handleSaveResult(bool success);
    // The picture on display redrawn at the photo's size in points, at scale 1.
    graphics::ImagePtr displayedPictureAtFullSize() const;
    // A new screen of the scene from this screen's storyboard, or null.
    template <typename Screen> std::shared_ptr<Screen> instantiate(const char* identifier) const;

    std::shared_ptr<std::atomic<NSTDemoModel>> m_selectedNSTModel;
};
