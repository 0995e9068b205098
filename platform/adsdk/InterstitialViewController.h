//===- platform/adsdk/InterstitialViewController.h - The interstitial on screen //
//
// The full-screen controller an interstitial presents: its creative fitted on
// black, the "Ad" badge at the top left and, at the top right, a round close
// control that shows the seconds left ("3", "2", "1") and then a cross the
// person taps to close the ad. Accessibility identifiers: "adsdk.interstitial"
// (the creative) and "adsdk.interstitial.close".
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/ui/controllers/ViewController.h"

#include <memory>

namespace dispatch {
class Timer;
}

namespace ui {
class Button;
}

namespace adsdk {

class InterstitialAd;

class InterstitialViewController final : public ui::ViewController {
public:
    explicit InterstitialViewController(std::shared_ptr<InterstitialAd> ad);
    ~InterstitialViewController() override;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    bool canClose() const { return m_secondsLeft <= 0; }

private:
    void tick();
    void showSecondsLeft();

    std::shared_ptr<InterstitialAd> m_ad;
    std::shared_ptr<ui::Button> m_close;
    std::shared_ptr<dispatch::Timer> m_countdown;
    int m_secondsLeft;
};

} // namespace adsdk
