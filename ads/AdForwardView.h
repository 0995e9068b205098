//===- ads/AdForwardView.h - The full-screen loading overlay ----------------===//
//
// The overlay that covers a screen while an interstitial gets ready (and,
// with a text of its own, while the sketch editor prepares a photo): the
// screen dimmed, a white card with a spinner and the `LoadingMessage` label.
// Its content comes from the nib "AdForwardView" of the bundle
// (registerAdsNibs in AdsNibs.h), whose first top-level object is the content
// view and which connects `LoadingMessage`.
//
// `make()` is the parameterless initialiser: it builds the content from the
// nib. The plain constructor is the initialiser from an archive: it loads
// nothing, for an overlay a nib or storyboard builds itself.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/ui/app/Nib.h"
#include "platform/ui/views/View.h"

#include <memory>

namespace ui {
class Label;
}

class AdForwardView : public ui::View, public ui::OutletOwner {
public:
    static std::shared_ptr<AdForwardView> make();
    AdForwardView();

    std::weak_ptr<ui::Label> LoadingMessage;

    // Loads the nib with this view as its owner and adds its first view, sized to
    // this view's bounds and following them.
    void loadViewFromNib();
};
