//===- editors/ResultImageVC.h - The picture just saved, with a native ad ---===//
//
// The scene "ResultImageVC", opened after every successful save with the
// picture in `imageResult` (read once, when the view loads). Below the picture
// a container holds a native ad of the medium template, asked for again on
// every appearance until one has recorded an impression. Back pops; Home
// leaves through the interstitial and pops to the navigation root; Share
// opens the share sheet with the picture on display.
//
// The native ad's controller holds the screen as its root only while the
// screen is shown, so that the two never keep each other alive.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/graphics/Image.h"
#include "platform/ui/controllers/ViewController.h"

#include <memory>

class AdsInterstitial;
class AdsNative;

namespace ui {
class ImageView;
}

class ResultImageVC : public ui::ViewController {
public:
    ResultImageVC();

    std::weak_ptr<ui::ImageView> resultImageView;
    std::weak_ptr<ui::View> nativeAdView;
    graphics::ImagePtr imageResult;
    std::shared_ptr<AdsInterstitial> adInterstitial;
    std::shared_ptr<AdsNative> adNative;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void loadNativeAd();
    void didClickBack();
    void didClickHome();
    void didClickShare();
};
