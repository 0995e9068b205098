//===- platform/components/crop/CropViewController.h - Cropping a photo ---------===//
//
// A screen on which a person cuts a photo down: the photo fills the screen on
// a dark ground with the crop box over it (see CropCanvasView.h for the
// gestures), and a bar at the bottom holds Cancel, a button that turns the
// photo 90 degrees anticlockwise, and Done.
//
// Done crops the original pixels (not the screen's copy): the result has the
// crop's size in the photo's own pixels, stands upright (orientation up) at the
// photo's scale, and goes to the delegate with the crop rectangle (in pixels of
// the upright photo turned by the angle) and the angle (0, 90, 180 or 270,
// clockwise). Without a delegate, Done leaves the screen as Cancel does.
//
// Cancel asks the delegate first; unless it answers that it took care of it,
// the crop view leaves the screen itself: popped when it sits above another
// screen of a navigation stack, else dismissed when presented.
//
// While it is on a navigation stack it hides the navigation bar and puts it
// back as it was when it goes.
//
// Only the rectangular ("default") style is offered. The first frame draws a
// screen-sized copy of the photo, never the photo itself.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/foundation/Result.h"
#include "platform/graphics/Image.h"
#include "platform/ui/controllers/ViewController.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {
class Button;
}

namespace components {

class CropCanvasView;
class CropViewController;

enum class CropViewCroppingStyle { defaultStyle };

class CropViewControllerDelegate {
public:
    virtual ~CropViewControllerDelegate() = default;
    virtual void cropViewControllerDidCropToImage(CropViewController& controller,
                                                  graphics::ImagePtr image, graphics::Rect cropRect,
                                                  int angle) = 0;
    // Answers true when it took the crop view away itself.
    virtual bool cropViewControllerDidFinishCancelled(CropViewController& /*controller*/) {
        return false;
    }
};

class CropViewController : public ui::ViewController {
public:
    CropViewController(CropViewCroppingStyle style, graphics::ImagePtr image);

    CropViewCroppingStyle croppingStyle() const { return m_style; }
    const graphics::ImagePtr& image() const { return m_image; }

    const std::string& doneButtonTitle() const { return m_doneTitle; }
    void setDoneButtonTitle(std::string title);
    const std::string& cancelButtonTitle() const { return m_cancelTitle; }
    void setCancelButtonTitle(std::string title);

    // Held weakly.
    std::shared_ptr<CropViewControllerDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<CropViewControllerDelegate> delegate) {
        m_delegate = std::move(delegate);
    }

    // The crop in pixels of the upright photo turned by `angle()`, whole pixels.
    graphics::Rect imageCropFrame() const;
    // Refused (nothing changes) when the rectangle is empty or lies outside the photo.
    foundation::Result<void> setImageCropFrame(graphics::Rect rect);
    int angle() const;
    void rotateImageNinetyDegrees();

    // The photo's pixels inside the crop, upright. Fails for a crop of no pixels
    // or a photo without any.
    foundation::Result<graphics::ImagePtr> croppedImage() const;

    // What Done and Cancel do.
    void done();
    void cancel();

    void loadView() override;
    void viewDidLayoutSubviews() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void leaveScreen();
    // Made on first use, view loaded or not: the crop is kept there.
    const std::shared_ptr<CropCanvasView>& canvas() const;

    CropViewCroppingStyle m_style;
    graphics::ImagePtr m_image;
    std::string m_doneTitle = "Done";
    std::string m_cancelTitle = "Cancel";
    std::weak_ptr<CropViewControllerDelegate> m_delegate;
    mutable std::shared_ptr<CropCanvasView> m_canvas;
    std::shared_ptr<ui::View> m_groundAbove;
    std::shared_ptr<ui::View> m_toolbar;
    std::shared_ptr<ui::Button> m_doneButton;
    std::shared_ptr<ui::Button> m_cancelButton;
    std::shared_ptr<ui::Button> m_rotateButton;
    std::optional<bool> m_barWasHidden;
};

} // namespace components
