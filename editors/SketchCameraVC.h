//===- editors/SketchCameraVC.h - The live sketch camera --------------------===//
//
// A full-screen camera preview run through a catalogue filter's live chain,
// with the strip of filters (SketchCameraCell), a capture button that saves the
// frame on display into the application's album and shows it as a thumbnail
// (tapping it opens the single-image viewer, scene "ImageSlideShowVC"), a
// button that switches between the back and the front camera, and a close
// button that leaves through the interstitial.
//
// The camera is made in a block on the main queue right after the view loads,
// and the preview starts through the look of the first thumbnail, which is marked. A filter
// change never rebuilds a chain while the camera captures: the blur overlay
// (tag 101) fades in over the preview, the old chain is disconnected and the
// camera stopped, and `ChangeFilterAnimationDuration` seconds later the new
// chain is built and started and the blur fades out. Taps on the strip during
// a change only move the mark; close is ignored meanwhile.
//
// A capture saves the next frame leaving the chain (or the camera, when the
// preview is unfiltered) as "temporaryImage.png" in Documents and reads it back
// half a second later. The old file is removed first, so a frame that was not
// written in time is "no picture" rather than the previous capture again.
//
// A switch to a position without a camera writes
// "Error switching camera : <reason>", restarts the camera that was running,
// with its chain (`currentCamera` keeps naming it), and tells the person in an
// alert titled "Camera unavailable" with the reason.
//
// Everything runs on the main queue; frames flow on the camera's thread.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "ads/AdsInterstitial.h"
#include "editors/SketchCameraRenderView.h"
#include "editors/ThumbnailStripDelegate.h"
#include "effects/FilterDataModel.h"
#include "platform/filters/Camera.h"
#include "platform/foundation/Url.h"
#include "platform/ui/app/Storyboard.h"
#include "platform/ui/collections/CollectionView.h"
#include "platform/ui/controllers/ViewController.h"

#include <functional>
#include <memory>
#include <optional>

namespace ui {
class Control;
class ImageView;
} // namespace ui

class SketchCameraVC final : public ui::ViewController,
                             public ui::CollectionViewDataSource,
                             public ThumbnailStripDelegate {
public:
    static constexpr double ChangeFilterAnimationDuration = 0.5;
    static constexpr int blurOverlayTag = 101;

    std::weak_ptr<SketchCameraRenderView> renderView;
    std::weak_ptr<ui::CollectionView> collectionView;
    std::weak_ptr<ui::Control> resultView;
    std::weak_ptr<ui::ImageView> resuttImageView;
    filters::CameraPosition currentCamera = filters::CameraPosition::back;
    FilterDataModelPtr currentFilterDataModel;
    std::shared_ptr<filters::Camera> camera;
    std::optional<ui::IndexPath> indexRowSelected;
    bool isChangingFilter = false;
    std::shared_ptr<AdsInterstitial> adInterstitial = AdsInterstitial::shared();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

    void setupCamera();
    void selectFirstFilter();
    void changeFilter(ui::IndexPath indexPath);
    void stopCamera();
    // Feeds the render view from `camera` through the current filter's chain
    // (or directly) and starts the capture.
    void runPreview();
    void showCapturedPhoto(const foundation::Url& url);

    // Actions.
    void didTakePhoto();
    void didSwicthCamera();
    void didClickClose();
    void didClickResultImage();

    // The strip.
    int numberOfItems(ui::CollectionView&, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView&,
                                                        ui::IndexPath indexPath) override;
    void didSelectItem(ui::CollectionView&, ui::IndexPath indexPath) override;
    void didDeselectItem(ui::CollectionView&, ui::IndexPath indexPath) override;
};

namespace editors {

// The storyboard scene "SketchCameraVC": its controller and its view tree.
ui::Storyboard::Scene sketchCameraScene();

} // namespace editors
