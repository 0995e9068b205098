/*
 * Shows the saved picture with a native ad and offers three ways out. viewDidLoad fills the bar
 * and the image view, and every viewWillAppear goes through loadNativeAd. Home gives the
 * interstitial one closure for both dismissal and failure, so the pop to root happens whether or
 * not an ad shows.
 */
#include "editors/ResultImageVC.h"

#include "ads/AdsInterstitial.h"
#include "ads/AdsNative.h"
#include "album/CustomPhotoAlbum.h"
#include "common/BarItems.h"
#include "platform/foundation/SelfPointers.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controls/BarButtonItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/views/ImageView.h"

// The interstitial is AdsInterstitial's shared one, so its callbacks are reassigned on each Home
// tap.
ResultImageVC::ResultImageVC() : adInterstitial(AdsInterstitial::shared()) {
}

void ResultImageVC::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    navigationItem()->setTitle("Velmora");
    navigationItem()->setLeftBarButtonItem(
        housestyle::makeBackItem("back", foundation::weakly(this, &ResultImageVC::didClickBack)));
    auto home = housestyle::makeTintedBarItem(
        "ResultImage.Home", "Home", foundation::weakly(this, &ResultImageVC::didClickHome));
    auto share = housestyle::makeIconButton(
        "ic_share_white", 22, 22, foundation::weakly(this, &ResultImageVC::didClickShare));
    share->setAccessibilityIdentifier("Share");
    navigationItem()->setRightBarButtonItems({home, housestyle::barItem(share)});
    if (auto image = resultImageView.lock())
        image->setImage(imageResult);
}

void ResultImageVC::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    loadNativeAd();
}

void ResultImageVC::loadNativeAd() {
    // An ad that is still presenting is kept and only pointed at this screen again; otherwise a
    // fresh medium ad is made and loaded.
    if (adNative && adNative->isPresenting) {
        adNative->currentViewController = shared_from_this();
        return;
    }
    adNative = AdsNative::make(shared_from_this(), nativeAdView.lock(), AdViewType::Medium);
    adNative->loadAd();
}

void ResultImageVC::didClickBack() {
    if (auto navigation = navigationController())
        navigation->popViewController(true);
}

void ResultImageVC::didClickHome() {
    // The interstitial keeps this closure, and with it the screen, until the next
    // screen replaces it.
    auto self = foundation::strongSelf(this);
    auto goHome = [self] {
        if (auto navigation = self->navigationController())
            navigation->popToRootViewController(true);
    };
    adInterstitial->currentViewController = self;
    adInterstitial->onDismiss = goHome;
    adInterstitial->onFailed = goHome;
    adInterstitial->showAds();
}

void ResultImageVC::didClickShare() {
    auto image = resultImageView.lock();
    if (!image || !image->image())
        return;
    // Shares what the image view shows, not `imageResult`, and does nothing when the view has no
    // image.
    CustomPhotoAlbum::shared().shareImages({image->image()}, shared_from_this());
}
