//===- platform/adsdk/AdDestination.h - Where a click on an ad leads --------===//
//
// A click opens the ad's destination as a page presented over the ad's root
// view controller: the advertiser's picture, headline, text and store line,
// with "Done" to come back. The three callbacks run on the main queue as the
// page is about to appear, about to go and gone. Without a root controller in
// a window, or while it presents something else, the click is only logged.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/adsdk/AdCreative.h"

#include <functional>
#include <memory>

namespace ui {
class ViewController;
}

namespace adsdk {

void openAdDestination(const std::shared_ptr<ui::ViewController>& root, const AdCreative& creative,
                       std::function<void()> willPresent, std::function<void()> willDismiss,
                       std::function<void()> didDismiss);

} // namespace adsdk
